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
            made(helpPage).show()
        else if (name === "apps")
            made(appsPage).show()
        else if (name === "editor")
            made(editor).openFor()
        else if ((name === "export" || name === "import") && shell)
            shell.openPeopleDialog(name)
        else if (name === "share")
            Report.share(App.store.name, App.store.dobIso)
        else if (name === "example" && shell && shell.bodyItem && shell.bodyItem.fillExample)
            shell.bodyItem.fillExample()
        else if (name === "spelling" && shell && shell.bodyItem && shell.bodyItem.showSpellingExample)
            shell.bodyItem.showSpellingExample()
        else if (name === "picker" && shell && shell.bodyItem && shell.bodyItem.openPicker)
            shell.bodyItem.openPicker()
        else if (name === "about" && shell)
            shell.showAbout()
        else if (name === "shortcuts" && shell)
            shell.showShortcuts()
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
    // Another copy of the app holds the stored data: say so for as long as this window lives.
    Rectangle {
        id: readOnlyBanner

        objectName: "readOnlyBanner"
        visible: App.store.readOnly
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: visible ? readOnlyText.implicitHeight + 16 : 0
        color: HudTheme.alpha(HudTheme.mixed, 0.18)
        border.color: HudTheme.alpha(HudTheme.mixed, 0.6)

        HudText {
            id: readOnlyText

            objectName: "readOnlyText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            // Set only when shown, so a start does not shape it for nothing.
            text: App.store.readOnly ? qsTr("Your data is open in another copy of this app, so nothing you change here is saved.") : ""
            color: HudTheme.text
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
    Loader {
        id: shellLoader

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: readOnlyBanner.bottom
        active: App.store.loaded
        sourceComponent: HomeShell {
            // Sized as it is made, not once the Loader has it: its background then knows its size
            // before the tab is built.
            width: shellLoader.width
            height: shellLoader.height
            onOpenHelp: window.made(helpPage).show()
            onOpenApps: window.made(appsPage).show()
            onNewPerson: window.made(editor).openFor(true)
        }
    }
    // Pages and dialogs are made the first time they are needed, so a start draws none of them;
    // their types, like those of the tabs not shown, are not even compiled for the first frame.
    function made(loader) {
        loader.active = true
        return loader.item
    }
    // Once the loaded window is on screen, those types are compiled on the loader thread, so
    // opening a page or tab later does not wait for it.
    Connections {
        target: window
        enabled: window.shell !== null
        function onFrameSwapped() {
            enabled = false
            const pages = [appsPage.source, helpPage.source, editor.source, shareDialog.source]
            for (const file of pages.concat(window.shell.screenFiles))
                Qt.createComponent(file, Component.Asynchronous, window)
        }
    }
    Loader {
        id: appsPage

        active: false
        source: "link/TaviAppsPage.qml"
        onLoaded: item.parent = window.contentItem
    }
    Loader {
        id: helpPage

        active: false
        source: "link/TaviHelpPage.qml"
        onLoaded: item.parent = window.contentItem
    }
    Loader {
        id: editor

        active: false
        source: "display/PersonEditor.qml"
        onLoaded: item.parent = window.contentItem
    }
    Connections {
        target: App
        function onEditPersonRequested() { window.made(editor).openFor() }
    }
    Loader {
        id: shareDialog

        active: false
        source: "display/ShareDialog.qml"
        onLoaded: item.parent = window.contentItem
    }
    Connections {
        target: Report
        function onShareRequested(text, subject) { window.made(shareDialog).showText(text, subject) }
    }
    MessageStrip {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: window.width >= 800 ? 24 : 84
    }
}
