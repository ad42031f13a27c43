// Test-only: tells Lumora's end-to-end tests what the shell shows, which
// the shell's own D-Bus interfaces keep from ordinary programs in 43.
const { Gio, St, Clutter } = imports.gi;
const Main = imports.ui.main;

const BUS_NAME = 'com.varneth.LumoraTest.ShellProbe';
const OBJECT_PATH = '/com/varneth/LumoraTest/ShellProbe';
const INTERFACE = `<node>
  <interface name="com.varneth.LumoraTest.ShellProbe">
    <method name="State">
      <arg type="s" direction="out" name="json"/>
    </method>
  </interface>
</node>`;

function textsOf(actor, texts) {
    if (!actor.visible)
        return texts;
    if (actor instanceof Clutter.Text && actor.text)
        texts.push(actor.text);
    for (const child of actor.get_children())
        textsOf(child, texts);
    return texts;
}

function describeWindow(window, focus) {
    const frame = window.get_frame_rect();
    const workspace = window.get_workspace();
    return {
        title: window.get_title(),
        appId: window.get_gtk_application_id() || window.get_wm_class(),
        wmClass: window.get_wm_class(),
        pid: window.get_pid(),
        focus: window === focus,
        fullscreen: window.is_fullscreen(),
        minimized: window.minimized,
        aboveAll: window.is_above(),
        monitor: window.get_monitor(),
        workspace: workspace ? workspace.index() : -1,
        frame: [frame.x, frame.y, frame.width, frame.height],
    };
}

class ShellProbe {
    State() {
        const focus = global.display.focus_window;
        // Bottom to top, as the compositor stacks them.
        const windows = global.get_window_actors()
            .map(actor => actor.meta_window)
            .filter(window => !window.is_override_redirect())
            .map(window => describeWindow(window, focus));
        const dialogs = Main.layoutManager.modalDialogGroup.get_children()
            .filter(dialog => dialog.visible)
            .map(dialog => textsOf(dialog, []).join('\n'));
        const switcher = Main.uiGroup.get_children().some(actor =>
            actor.visible && actor.constructor.name.endsWith('SwitcherPopup'));
        return JSON.stringify({
            overview: Main.overview.visible,
            // The overview ignores its key while it opens or closes.
            animating: Main.overview.animationInProgress,
            modalCount: Main.modalCount,
            workspace: global.workspace_manager.get_active_workspace_index(),
            screenshotUi: Boolean(Main.screenshotUI && Main.screenshotUI.visible),
            switcher,
            dialogs,
            windows,
        });
    }
}

class Extension {
    enable() {
        // The shell starts in the overview; the tests start on the desktop,
        // as a user who has closed it.
        if (Main.layoutManager._startingUp) {
            const id = Main.layoutManager.connect('startup-complete', () => {
                Main.layoutManager.disconnect(id);
                Main.overview.hide();
            });
        }
        this._object = Gio.DBusExportedObject.wrapJSObject(INTERFACE, new ShellProbe());
        this._object.export(Gio.DBus.session, OBJECT_PATH);
        this._name = Gio.bus_own_name_on_connection(
            Gio.DBus.session, BUS_NAME, Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        this._object = null;
    }
}

function init() {
    return new Extension();
}
