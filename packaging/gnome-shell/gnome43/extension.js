// ZorvDesign's click-through screen grid for GNOME Shell 43 and 44 (the `imports` form).
'use strict';

const {Gio, Pango, PangoCairo, St} = imports.gi;
const Main = imports.ui.main;
const Me = imports.misc.extensionUtils.getCurrentExtension();

class ZorvDesignGridExtension {
    enable() {
        this._overlay = new Me.imports.screenGrid.ScreenGridOverlay({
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

function init() {
    return new ZorvDesignGridExtension();
}
