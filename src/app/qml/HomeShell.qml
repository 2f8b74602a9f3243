import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// The window frame: app bar, navigation between the eight tabs, and the selected tab's body.
Item {
    id: shell

    readonly property var tabs: [
        { jump: "reading", label: QT_TR_NOOP("Reading"), icon: "auto_awesome" },
        { jump: "loshu", label: QT_TR_NOOP("Lo Shu"), icon: "grid_on" },
        { jump: "numbers", label: QT_TR_NOOP("Numbers"), icon: "pin" },
        { jump: "compatibility", label: QT_TR_NOOP("Compatibility"), icon: "favorite" },
        { jump: "forecast", label: QT_TR_NOOP("Forecast"), icon: "calendar_month" },
        { jump: "remedies", label: QT_TR_NOOP("Remedies"), icon: "healing" },
        { jump: "learn", label: QT_TR_NOOP("Learn"), icon: "school" },
        { jump: "tools", label: QT_TR_NOOP("Check tools"), icon: "checklist" }
    ]
    readonly property int learnIndex: tabIndex("learn")
    property int currentIndex: 0
    readonly property bool wide: width >= 800
    readonly property bool showAllLabels: width >= 520
    readonly property bool showsPrompt: App.store.blank && currentIndex < learnIndex
    readonly property string titleText: wide ? qsTr("Numerology") + " · " + qsTr(tabs[currentIndex].label)
                                             : qsTr("Numerology")
    // The screen file of each tab by index. Only the Reading tab's types are compiled for the
    // first frame; the others are compiled when their tab first opens, or ahead of that once
    // the window is on screen (the window's warm-up).
    readonly property var screenFiles: [
        "screens/ReadingScreen.qml", "screens/LoshuScreen.qml", "screens/NumbersScreen.qml",
        "screens/CompatibilityScreen.qml", "screens/ForecastScreen.qml",
        "screens/RemediesScreen.qml", "screens/LearnScreen.qml", "screens/ToolsScreen.qml"
    ].map(file => Qt.resolvedUrl(file))
    // The components made so far, by tab index; filled as the tabs open.
    readonly property var screenComponents: ({ 0: readingScreen })

    /// The component of tab `index`, made on first use; null for a tab without a screen.
    function screenAt(index) {
        let component = screenComponents[index]
        if (!component && index >= 0 && index < screenFiles.length) {
            // Synchronous: a compile the warm-up has started is finished here, not waited for.
            component = Qt.createComponent(screenFiles[index], Component.PreferSynchronous, shell)
            screenComponents[index] = component
        }
        return component || null
    }

    function tabIndex(name) {
        for (let i = 0; i < tabs.length; ++i) {
            if (tabs[i].jump === name)
                return i
        }
        return -1
    }
    function onJump() {
        const i = tabIndex(App.jump.tab)
        if (i >= 0)
            currentIndex = i
    }
    signal openHelp
    signal openApps
    /// The person editor for a new person: a blank name, the working date kept.
    signal newPerson

    // Every key the window answers to, in the order the shortcuts dialog lists them.
    readonly property var shortcutRows: [
        { keys: "Ctrl+1 … Ctrl+8", label: QT_TR_NOOP("Open tabs 1 to 8") },
        { keys: "Ctrl+N", label: QT_TR_NOOP("New person") },
        { keys: "Ctrl+E", label: QT_TR_NOOP("Edit person") },
        { keys: "Ctrl+S", label: QT_TR_NOOP("Save to list") },
        { keys: "Ctrl+Shift+S", label: QT_TR_NOOP("Save person & start next") },
        { keys: "Ctrl+F", label: QT_TR_NOOP("Find a saved person") },
        { keys: "Ctrl+P", label: QT_TR_NOOP("Full report PDF") },
        { keys: "Ctrl+Shift+C", label: QT_TR_NOOP("Copy the reading text") },
        { keys: "F1", label: QT_TR_NOOP("Help & support") },
        { keys: "Esc", label: QT_TR_NOOP("Close the open panel or dialog") },
        { keys: "Ctrl+W", label: QT_TR_NOOP("Close the window") },
        { keys: "Ctrl+Q", label: QT_TR_NOOP("Quit") }
    ]

    function savePerson() {
        if (App.store.blank)
            return
        App.store.savePerson()
        App.messages.show(qsTr("Saved"), 2500, "", "")
    }
    function copyReading() {
        if (App.store.blank)
            return
        Report.copyText(Report.readingText(App.store.name, App.store.dobIso))
        App.messages.show(qsTr("Copied"), 2500, "", "")
    }
    function findPerson() {
        if (App.store.peopleCount > 0)
            made(findPicker).open()
    }
    function showShortcuts() {
        made(shortcutsDialog).open()
    }

    function showAbout() {
        made(about).open()
    }
    // Menus, dialogs and the picker are made the first time they are needed: a start draws none.
    function made(loader) {
        loader.active = true
        return loader.item
    }
    function openPeopleDialog(mode) {
        peopleDialog.active = true
        peopleDialog.item.openFor(mode)
    }

    readonly property Item bodyItem: body.item

    objectName: "homeShell"

    Connections {
        target: App.jump
        function onPosted() { shell.onJump() }
    }
    Component.onCompleted: Qt.callLater(onJump)

    // The window's keys. A text field with focus keeps the keys it edits with (the toolkit asks
    // it first), and an open modal panel blocks them all but its own.
    Repeater {
        model: shell.tabs

        Item {
            required property int index

            Shortcut {
                sequence: "Ctrl+" + (index + 1)
                context: Qt.WindowShortcut
                onActivated: shell.currentIndex = index
            }
        }
    }
    Shortcut {
        objectName: "newPersonShortcut"
        sequence: "Ctrl+N"
        context: Qt.WindowShortcut
        onActivated: shell.newPerson()
    }
    Shortcut {
        sequence: "Ctrl+E"
        context: Qt.WindowShortcut
        onActivated: App.editPerson()
    }
    Shortcut {
        sequence: "Ctrl+S"
        context: Qt.WindowShortcut
        onActivated: shell.savePerson()
    }
    Shortcut {
        sequence: "Ctrl+Shift+S"
        context: Qt.WindowShortcut
        onActivated: App.saveAndNext()
    }
    Shortcut {
        sequence: "Ctrl+F"
        context: Qt.WindowShortcut
        onActivated: shell.findPerson()
    }
    Shortcut {
        sequence: "Ctrl+P"
        context: Qt.WindowShortcut
        enabled: !App.store.blank
        onActivated: Report.downloadPdf(App.store.name, App.store.dobIso)
    }
    Shortcut {
        sequence: "Ctrl+Shift+C"
        context: Qt.WindowShortcut
        onActivated: shell.copyReading()
    }
    Shortcut {
        sequence: "F1"
        context: Qt.WindowShortcut
        onActivated: shell.openHelp()
    }
    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.WindowShortcut
        onActivated: Qt.quit()
    }
    Shortcut {
        sequences: [StandardKey.Close]
        context: Qt.WindowShortcut
        onActivated: if (shell.Window.window) shell.Window.window.close()
    }

    // Sized by bindings, not anchors: anchors wait for the whole shell to be complete, and the
    // tab and the background are made at their final size only if the frame has it by then.
    Item {
        id: frame

        y: appBar.height
        width: parent.width
        height: parent.height - y

        // The tab's own controls come first in the Tab order, then the navigation.
        HudBackground {
            id: background

            x: shell.wide ? rail.width + 1 : 0
            width: parent.width - x
            height: parent.height - (shell.wide ? 0 : bottomBar.height)

            Loader {
                id: body

                objectName: "tabBody"
                anchors.fill: parent
                sourceComponent: shell.showsPrompt ? nextPerson
                                                   : (shell.screenAt(shell.currentIndex) || emptyTab)
            }
        }
        Rectangle {
            id: rail

            objectName: "sideNavigation"
            visible: shell.wide
            width: visible ? 96 : 0
            height: parent.height
            color: HudTheme.bar

            Flickable {
                anchors.fill: parent
                contentHeight: railColumn.implicitHeight + 16
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: railColumn

                    y: 8
                    width: parent.width
                    spacing: 4

                    // Only the navigation shown has its items.
                    Repeater {
                        model: shell.wide ? shell.tabs : []

                        NavItem {
                            required property int index
                            required property var modelData

                            objectName: "rail_" + modelData.jump
                            width: railColumn.width
                            iconName: modelData.icon
                            label: qsTr(modelData.label)
                            selected: shell.currentIndex === index
                            labelVisible: true
                            wrapLabel: true
                            labelSize: 11
                            indicatorOpacity: 0.18
                            onClicked: shell.currentIndex = index
                        }
                    }
                }
            }
        }
        Rectangle {
            visible: shell.wide
            x: rail.width
            width: 1
            height: parent.height
            color: HudTheme.line
        }
        Rectangle {
            id: bottomBar

            objectName: "bottomNavigation"
            visible: !shell.wide
            anchors.bottom: parent.bottom
            width: parent.width
            height: visible ? 68 : 0
            color: HudTheme.bar

            Rectangle {
                width: parent.width
                height: 1
                color: HudTheme.line
            }
            Row {
                anchors.fill: parent
                anchors.topMargin: 4

                Repeater {
                    model: shell.wide ? [] : shell.tabs

                    NavItem {
                        required property int index
                        required property var modelData

                        objectName: "bottom_" + modelData.jump
                        width: bottomBar.width / shell.tabs.length
                        iconName: modelData.icon
                        label: qsTr(modelData.label)
                        selected: shell.currentIndex === index
                        labelVisible: shell.showAllLabels || selected
                        spreadSelected: !shell.showAllLabels
                        labelSize: 10.5
                        indicatorOpacity: 0.20
                        onClicked: shell.currentIndex = index
                    }
                }
            }
        }
    }

    // Last in the Tab order, drawn over the frame.
    Rectangle {
        id: appBar

        objectName: "appBar"
        width: parent.width
        height: 56
        color: HudTheme.bar
        z: 2

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: HudTheme.alpha(HudTheme.primary, 0.35)
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: shell.wide ? 16 : 10
            anchors.rightMargin: shell.wide ? 6 : 2
            // On a phone's width every pixel between the actions goes to the title.
            spacing: shell.wide ? 4 : 0

            Icon {
                name: "calculate"
                size: 24
                color: HudTheme.accent
            }
            // Wraps onto a second line, then steps down in size, before it would be cut.
            HudText {
                objectName: "shellTitle"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 6
                Layout.rightMargin: 4
                text: shell.titleText
                color: HudTheme.text
                font.pixelSize: 19
                font.weight: Font.DemiBold
                font.letterSpacing: shell.wide ? 1.2 : 0.4
                fontSizeMode: Text.Fit
                minimumPixelSize: 11
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                lineHeight: 0.95
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            Row {
                id: familyGroup

                objectName: "familyGroup"

                TaviHelpButton {
                    onOpenHelp: shell.openHelp()
                }
                TaviAppsButton {
                    onOpenApps: shell.openApps()
                }
            }
            ToolButton {
                id: langButton

                objectName: "languageButton"
                Accessible.name: qsTr("Language")
                leftPadding: shell.wide ? 8 : 4
                rightPadding: shell.wide ? 8 : 4
                onClicked: {
                    const first = !langMenu.active
                    const menu = shell.made(langMenu)
                    // The new entries are laid out first, so the menu opens at its size.
                    if (first)
                        menu.contentItem.forceLayout()
                    menu.open()
                }

                FocusRing {}

                HoverTip {
                    objectName: "languageTipMaker"
                    tipName: "languageTip"
                    shown: langButton.hovered
                    text: qsTr("Language")
                }
                contentItem: Row {
                    spacing: 4

                    Icon {
                        name: "translate"
                        size: 20
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    HudText {
                        objectName: "languageShort"
                        anchors.verticalCenter: parent.verticalCenter
                        text: App.langShort
                        color: HudTheme.text
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }

                // The menu and its entries, each in its own script, are made on the first
                // opening: shaping 17 scripts, and the menu's shadow, would otherwise cost every
                // start of the app.
                Loader {
                    id: langMenu

                    active: false
                    sourceComponent: Menu {
                        objectName: "languageMenu"
                        parent: langButton
                        y: langButton.height

                        Repeater {
                            model: App.languages

                            HudMenuItem {
                                id: langItem

                                required property var modelData

                                objectName: "lang_" + modelData.code
                                Accessible.name: modelData.name
                                onTriggered: App.setLang(modelData.code)
                                contentItem: Row {
                                    spacing: 10

                                    Icon {
                                        name: "check"
                                        size: 18
                                        color: HudTheme.accent
                                        opacity: App.lang === langItem.modelData.code ? 1 : 0
                                    }
                                    HudText {
                                        text: langItem.modelData.name
                                        color: HudTheme.text
                                        font.pixelSize: 14
                                    }
                                }
                            }
                        }
                    }
                }
            }
            IconButton {
                objectName: "themeToggle"
                iconName: "brightness_6"
                tip: qsTr("Toggle theme")
                onClicked: App.toggleTheme()
            }
            IconButton {
                id: overflowButton

                objectName: "overflowButton"
                iconName: "more_vert"
                tip: qsTr("More options")
                onClicked: shell.made(overflowMenu).open()

                Loader {
                    id: overflowMenu

                    active: false
                    sourceComponent: Menu {
                        parent: overflowButton
                        // As wide as its longest entry, within the window, hanging from the button.
                        width: Math.min(shell.width - 16, Math.max(200, exportItem.naturalWidth, importItem.naturalWidth,
                                                                  resetItem.naturalWidth, shortcutsItem.naturalWidth,
                                                                  aboutItem.naturalWidth))
                        x: overflowButton.width - width
                        y: overflowButton.height

                        HudMenuItem {
                            id: exportItem

                            objectName: "exportItem"
                            text: qsTr("Export people…")
                            onTriggered: shell.openPeopleDialog("export")
                        }
                        HudMenuItem {
                            id: importItem

                            objectName: "importItem"
                            text: qsTr("Import people…")
                            onTriggered: shell.openPeopleDialog("import")
                        }
                        HudMenuItem {
                            id: resetItem

                            objectName: "resetItem"
                            text: qsTr("Reset")
                            onTriggered: App.resetAll()
                        }
                        HudMenuItem {
                            id: shortcutsItem

                            objectName: "shortcutsItem"
                            text: qsTr("Keyboard shortcuts")
                            onTriggered: shell.showShortcuts()
                        }
                        HudMenuItem {
                            id: aboutItem

                            objectName: "aboutItem"
                            text: qsTr("About")
                            onTriggered: shell.showAbout()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: nextPerson

        NextPerson {}
    }
    Component {
        id: emptyTab

        TabBody {}
    }
    // The file dialogs are loaded the first time they are asked for.
    Loader {
        id: peopleDialog

        objectName: "peopleDialogLoader"
        active: false
        source: "display/PeopleFileDialog.qml"
    }
    Component { id: readingScreen; ReadingScreen {} }

    // The saved people picked from the keyboard, on every tab (Check tools has no person bar).
    Loader {
        id: findPicker

        active: false
        sourceComponent: PeoplePicker {
            objectName: "findPeoplePicker"
            parent: Overlay.overlay
            x: parent ? parent.width - width - 8 : 0
            y: appBar.height + 8
            showAligned: true
            onPicked: (index, name, dobIso) => App.store.loadPersonAt(index)
        }
    }
    Loader {
        id: shortcutsDialog

        active: false
        sourceComponent: HudDialog {
            objectName: "shortcutsDialog"
            modal: true
            anchors.centerIn: Overlay.overlay
            width: Math.max(280, Math.min(520, shell.width - 32))
            height: Math.min(implicitHeight, shell.height - 32)
            title: qsTr("Keyboard shortcuts")
            footer: DialogButtonBox {
                // The dialog's own rounded panel shows through.
                background: null

                HudButton {
                    objectName: "shortcutsClose"
                    flat: true
                    text: qsTr("Close")
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                }
            }
            background: Rectangle {
                radius: HudTheme.radiusDialog
                color: HudTheme.surface
                border.color: HudTheme.alpha(HudTheme.primary, 0.35)
            }

            contentItem: Flickable {
                implicitHeight: shortcutColumn.implicitHeight
                contentHeight: shortcutColumn.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: shortcutColumn

                    width: parent.width
                    spacing: 8

                    Repeater {
                        model: shell.shortcutRows

                        RowLayout {
                            required property var modelData

                            width: shortcutColumn.width
                            spacing: 12

                            HudText {
                                Layout.preferredWidth: Math.min(130, shortcutColumn.width * 0.4)
                                Layout.alignment: Qt.AlignTop
                                text: modelData.keys
                                color: HudTheme.accent
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                            }
                            HudText {
                                Layout.fillWidth: true
                                text: qsTr(modelData.label)
                                color: HudTheme.text
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
    Loader {
        id: about

        active: false
        sourceComponent: Popup {
            id: aboutPopup

            objectName: "aboutDialog"
            modal: true
            anchors.centerIn: Overlay.overlay
            width: Math.max(280, Math.min(460, shell.width - 32))
            padding: 20
            background: Rectangle {
                radius: HudTheme.radiusDialog
                color: HudTheme.surface
                border.color: HudTheme.alpha(HudTheme.primary, 0.35)
            }

            contentItem: Column {
                spacing: 14

                Row {
                    spacing: 10

                    Icon {
                        name: "calculate"
                        size: 28
                        color: HudTheme.accent
                    }
                    HudText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Numerology")
                        color: HudTheme.text
                        font.pixelSize: 20
                        font.bold: true
                    }
                }
                HudText {
                    width: aboutPopup.availableWidth
                    text: qsTr("This is the numerology module of the TAVI family of apps, rebuilt as a desktop application. It combines Pythagorean and Chaldean numerology, the Lo Shu grid, Vedic planet associations and the Triangulum, with a Learn tab that explains each of them on your own numbers.")
                    color: HudTheme.text
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                HudButton {
                    objectName: "closeAbout"
                    anchors.right: parent.right
                    flat: true
                    text: qsTr("Close")
                    onClicked: aboutPopup.close()
                }
            }
        }
    }
}
