// ZorvDesign's screen grid as GNOME Shell draws it: one non-reactive actor per monitor, just above
// the windows, so every click and key goes on to the windows below. What to draw comes from the
// application's read-only ScreenGrid1 object on the session bus; this file exports nothing on the
// bus and reads nothing from the screen. Shared, word for word, by the GNOME 43/44 form and the
// GNOME 45+ form (which appends an export line): the gi modules and the shell's objects come in
// through `shell`.
'use strict';

const ZORV_GRID_BUS_NAME = 'com.corvane.zorvdesign.ScreenGrid';
const ZORV_GRID_OBJECT_PATH = '/com/corvane/zorvdesign/ScreenGrid';
const ZORV_GRID_INTERFACE = `<node>
  <interface name="com.corvane.zorvdesign.ScreenGrid1">
    <property name="Shown" type="b" access="read"/>
    <property name="Grid" type="s" access="read"/>
  </interface>
</node>`;
// A published grid larger than this is not drawn: the name can be taken by anyone on the bus.
const ZORV_GRID_MAX_TEXT = 256 * 1024;
const ZORV_GRID_MAX_GUIDES = 512;
const ZORV_GRID_CRIMSON = [1, 107 / 255, 157 / 255];

function zorvGridClamp(value, lower, upper) {
    const number = Number(value);
    if (!Number.isFinite(number) || number < lower)
        return lower;
    return Math.min(number, upper);
}

function zorvGridColor(hex) {
    const match = /^#([0-9A-Fa-f]{6})$/.exec(typeof hex === 'string' ? hex : '');
    if (!match)
        return ZORV_GRID_CRIMSON;
    const value = parseInt(match[1], 16);
    return [(value >> 16 & 0xFF) / 255, (value >> 8 & 0xFF) / 255, (value & 0xFF) / 255];
}

// The published JSON as the painter reads it, clamped as the application clamps it; null when
// it is not a grid.
function zorvGridParse(text) {
    if (typeof text !== 'string' || text.length > ZORV_GRID_MAX_TEXT)
        return null;
    let grid;
    try {
        grid = JSON.parse(text);
    } catch (e) {
        return null;
    }
    if (grid === null || typeof grid !== 'object')
        return null;
    const guides = Array.isArray(grid.customGuides) ? grid.customGuides.slice(0, ZORV_GRID_MAX_GUIDES) : [];
    return {
        columns: Math.round(zorvGridClamp(grid.columns, 1, 24)),
        gutterPx: zorvGridClamp(grid.gutterPx, 0, 96),
        marginPx: zorvGridClamp(grid.marginPx, 0, 400),
        opacity: zorvGridClamp(grid.opacity, 0.05, 0.85),
        showColumns: grid.showColumns === true,
        showBaselineGrid: grid.showBaselineGrid === true,
        baselineStepPx: zorvGridClamp(grid.baselineStepPx, 4, 64),
        tint: zorvGridColor(grid.tintHex),
        guides: guides.filter(g => g && (g.axis === 'vertical' || g.axis === 'horizontal') && Number.isFinite(g.positionPx))
            .map(g => ({vertical: g.axis === 'vertical', position: g.positionPx, color: zorvGridColor(g.colorHex)})),
    };
}

// Lines sit on whole device pixels as the X11 painter puts them: odd widths on a pixel's centre,
// even ones on the edge between two. `at` and the result are in device pixels.
function zorvGridCrisp(at, widthPx, ratio) {
    const width = Math.max(1, Math.round(widthPx * ratio));
    return {at: width % 2 === 1 ? Math.floor(at) + 0.5 : Math.round(at), width};
}

function zorvGridBadge(shell, cr, text, bold, fill, left, bottom, radius) {
    const layout = shell.PangoCairo.create_layout(cr);
    const font = shell.Pango.FontDescription.from_string('Sans');
    font.set_weight(bold ? shell.Pango.Weight.BOLD : shell.Pango.Weight.SEMIBOLD);
    font.set_absolute_size(10 * shell.Pango.SCALE);
    layout.set_font_description(font);
    layout.set_text(text, -1);
    const [, logical] = layout.get_pixel_extents();
    const width = logical.width + 10;
    const height = logical.height + 4;
    const x = left(width);
    const y = bottom(logical.height) - height;
    cr.newSubPath();
    cr.arc(x + width - radius, y + radius, radius, -Math.PI / 2, 0);
    cr.arc(x + width - radius, y + height - radius, radius, 0, Math.PI / 2);
    cr.arc(x + radius, y + height - radius, radius, Math.PI / 2, Math.PI);
    cr.arc(x + radius, y + radius, radius, Math.PI, 3 * Math.PI / 2);
    cr.closePath();
    cr.setSourceRGBA(...fill);
    cr.fill();
    cr.setSourceRGBA(1, 1, 1, bold ? 0.9 : 1);
    cr.moveTo(x + 5, y + 2);
    shell.PangoCairo.show_layout(cr, layout);
}

// Paints `grid` on a monitor of `w` x `h` logical pixels, `ratio` device pixels each, with the
// cairo context in logical pixels and y pointing down.
function zorvGridPaint(shell, cr, w, h, ratio, grid) {
    const line = (x0, y0, x1, y1, widthPx, color, dashes) => {
        const c = zorvGridCrisp(x0 === x1 ? x0 * ratio : y0 * ratio, widthPx, ratio);
        cr.save();
        cr.scale(1 / ratio, 1 / ratio);
        cr.setLineWidth(c.width);
        cr.setLineCap(0); // butt
        cr.setDash(dashes ? dashes.map(d => d * ratio) : [], 0);
        cr.setSourceRGBA(...color);
        if (x0 === x1) {
            cr.moveTo(c.at, y0 * ratio);
            cr.lineTo(c.at, y1 * ratio);
        } else {
            cr.moveTo(x0 * ratio, c.at);
            cr.lineTo(x1 * ratio, c.at);
        }
        cr.stroke();
        cr.restore();
    };
    if (grid.showBaselineGrid) {
        // Anchored at the top edge; the bottom edge itself gets no line.
        for (let y = grid.baselineStepPx; y < h; y += grid.baselineStepPx)
            line(0, y, w, y, 0.5, [0.36, 0.77, 1.0, grid.opacity * 0.45]);
    }
    const n = grid.columns;
    const available = w - 2 * grid.marginPx - grid.gutterPx * Math.max(n - 1, 0);
    if (grid.showColumns && available > 20) {
        const width = available / n;
        for (let i = 0; i < n; i++) {
            const x = grid.marginPx + i * (width + grid.gutterPx);
            cr.setSourceRGBA(...grid.tint, grid.opacity * 0.42);
            cr.rectangle(x, 0, width, h);
            cr.fill();
            const edge = [...grid.tint, Math.min(grid.opacity * 1.15, 0.95)];
            line(x, 0, x, h, 0.75, edge);
            line(x + width, 0, x + width, h, 0.75, edge);
            zorvGridBadge(shell, cr, String(i + 1), true, [...grid.tint, 0.72], bw => x + width / 2 - bw / 2, () => 54, 5);
        }
    }
    for (const guide of grid.guides) {
        const color = [...guide.color, 0.9];
        const badge = [...guide.color, 0.88];
        const value = String(Math.trunc(guide.position));
        if (guide.vertical) {
            const x = guide.position;
            if (!(x >= 0 && x <= w))
                continue;
            // Dashes run from the bottom edge, as the X11 painter draws them.
            line(x, h, x, 0, 1.25, color, [6, 4]);
            zorvGridBadge(shell, cr, `X ${value}px`, false, badge, bw => Math.min(x + 5, w - (bw - 10) - 14), () => 84, 4);
        } else {
            const y = guide.position;
            if (!(y >= 0 && y <= h))
                continue;
            line(0, y, w, y, 1.25, color, [6, 4]);
            zorvGridBadge(shell, cr, `Y ${value}px`, false, badge, () => 12, th => Math.max(y - 4, th + 6), 4);
        }
    }
}

var ScreenGridOverlay = class ScreenGridOverlay {
    // shell: {Gio, St, Pango, PangoCairo, layoutManager, windowGroup}
    constructor(shell) {
        this._shell = shell;
        this._actors = [];
        this._grid = null;
        this._cancellable = new shell.Gio.Cancellable();
        this._monitorsChanged = shell.layoutManager.connect('monitors-changed', () => this._rebuild());
        const info = shell.Gio.DBusNodeInfo.new_for_xml(ZORV_GRID_INTERFACE).interfaces[0];
        shell.Gio.DBusProxy.new_for_bus(shell.Gio.BusType.SESSION, shell.Gio.DBusProxyFlags.DO_NOT_AUTO_START, info,
            ZORV_GRID_BUS_NAME, ZORV_GRID_OBJECT_PATH, info.name, this._cancellable, (source, result) => {
                try {
                    this._proxy = shell.Gio.DBusProxy.new_for_bus_finish(result);
                } catch (e) {
                    if (!e.matches(shell.Gio.IOErrorEnum, shell.Gio.IOErrorEnum.CANCELLED))
                        logError(e, 'ZorvDesign screen grid');
                    return;
                }
                this._proxySignals = [
                    this._proxy.connect('g-properties-changed', () => this._sync()),
                    this._proxy.connect('notify::g-name-owner', () => this._sync()),
                ];
                this._sync();
            });
    }

    destroy() {
        this._cancellable.cancel();
        if (this._proxy)
            this._proxySignals.forEach(id => this._proxy.disconnect(id));
        this._proxy = null;
        this._shell.layoutManager.disconnect(this._monitorsChanged);
        this._clear();
    }

    _sync() {
        const proxy = this._proxy;
        const shown = proxy && proxy.g_name_owner !== null && proxy.get_cached_property('Shown')?.unpack() === true;
        const grid = shown ? zorvGridParse(proxy.get_cached_property('Grid')?.unpack()) : null;
        const wasShown = this._grid !== null;
        this._grid = grid;
        if (!grid)
            this._clear();
        else if (!wasShown)
            this._rebuild();
        else
            this._actors.forEach(actor => actor.queue_repaint());
    }

    _clear() {
        this._actors.forEach(actor => actor.destroy());
        this._actors = [];
    }

    _rebuild() {
        this._clear();
        if (!this._grid)
            return;
        for (const monitor of this._shell.layoutManager.monitors) {
            const actor = new this._shell.St.DrawingArea({
                name: 'zorvdesign-screen-grid',
                reactive: false,
                can_focus: false,
                track_hover: false,
                x: monitor.x,
                y: monitor.y,
                width: monitor.width,
                height: monitor.height,
            });
            actor.connect('repaint', area => this._paint(area, monitor));
            const parent = this._shell.windowGroup.get_parent();
            parent.insert_child_above(actor, this._shell.windowGroup);
            this._actors.push(actor);
        }
    }

    _paint(area, monitor) {
        const cr = area.get_context();
        // The context counts in the actor's resource scale: stage pixels are physical pixels, unless
        // mutter scales its stage views (then they are logical ones).
        const ratio = monitor.geometry_scale;
        const unit = ratio / Math.max(area.get_resource_scale(), 1);
        const [width, height] = area.get_surface_size();
        cr.scale(unit, unit);
        if (this._grid)
            zorvGridPaint(this._shell, cr, width / unit, height / unit, ratio, this._grid);
        cr.$dispose();
    }
};
