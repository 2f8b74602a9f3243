import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Numerology

// The one window of the app.
ApplicationWindow {
    id: window

    property alias shell: shellLoader.item

    // Opens a page or panel by name; the screenshot tool uses it to show them.
    function openPage(name) {
        if (name === "help")
            helpPage.show()
        else if (name === "apps")
            appsPage.show()
        else if (name === "editor")
            editor.openFor()
        else if (name === "share")
            Report.share(App.store.name, App.store.dobIso)
        else if (name === "example" && shell && shell.bodyItem && shell.bodyItem.fillExample)
            shell.bodyItem.fillExample()
    }

    width: 1280
    height: 800
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: qsTr("Numerology")
    color: HudTheme.background

    Material.theme: HudTheme.dark ? Material.Dark : Material.Light
    Material.accent: HudTheme.primary
    Material.primary: HudTheme.primary
    Material.background: HudTheme.surface
    Material.foreground: HudTheme.text

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: !App.store.loaded
        visible: running
    }
    Loader {
        id: shellLoader

        anchors.fill: parent
        active: App.store.loaded
        sourceComponent: HomeShell {
            onOpenHelp: helpPage.show()
            onOpenApps: appsPage.show()
        }
    }
    TaviAppsPage {
        id: appsPage
    }
    TaviHelpPage {
        id: helpPage
    }
    PersonEditor {
        id: editor
    }
    Connections {
        target: App
        function onEditPersonRequested() { editor.openFor() }
    }
    ShareDialog {
        id: shareDialog
    }
    Connections {
        target: Report
        function onShareRequested(text, subject) { shareDialog.showText(text, subject) }
    }
    MessageStrip {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: window.width >= 800 ? 24 : 84
    }
}
