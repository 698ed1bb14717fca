// ZorvDesign's click-through screen grid for GNOME Shell 45 and later (the ES module form).

import Gio from 'gi://Gio';
import Pango from 'gi://Pango';
import PangoCairo from 'gi://PangoCairo';
import St from 'gi://St';

import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';

import {ScreenGridOverlay} from './screenGrid.js';

export default class ZorvDesignGridExtension extends Extension {
    enable() {
        this._overlay = new ScreenGridOverlay({
            Gio, Pango, PangoCairo, St,
            layoutManager: Main.layoutManager,
            windowGroup: global.window_group,
        });
    }

    disable() {
        this._overlay?.destroy();
        this._overlay = null;
    }
}
