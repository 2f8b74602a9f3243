import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// Tab 7: four calculators on whatever is typed here; nothing here is written to the store.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    property string checkDob
    property string triDob
    property string gridDob
    readonly property string checkName: checkNameBox.text.trim()
    readonly property var items: checkItems.text.split(/\r?\n/).map(s => s.trim()).filter(s => s.length > 0)
    readonly property var context: Engine.checkContext(checkName, checkDob)
    // A name counts once it has a number, that is a Latin letter; a date counts on its own.
    readonly property bool showResults: items.length > 0 && (checkDob.length > 0 || context.nameRoot !== null)
    readonly property var grid: gridDob.length > 0 ? Engine.loshuGrid(gridDob) : null
    readonly property string anyName: anyNameBox.text.trim()

    // Sample inputs, so a picture of the tab shows every calculator at work.
    function fillExample() {
        checkNameBox.text = store.name
        checkDob = store.dobIso
        checkItems.text = "Shree Ganesh Traders\n9876543210\nHR26 AB 1234\n--"
        triDob = "1987-09-05"
        gridDob = "1987-09-05"
        anyNameBox.text = "Asha Rani"
    }

    // Lines handed over by another tab, checked against the person it names.
    function takeHandOver() {
        const check = App.takeToolsCheck()
        if (check === null)
            return
        checkNameBox.text = check.name
        checkDob = check.dobIso
        checkItems.text = check.items.join("\n")
    }

    // The saved people list open, so a picture shows it.
    function openPicker() {
        savedMenu.open()
    }

    function translatedList(names) {
        return names.length > 0 ? names.map(n => qsTr(n)).join("; ") : qsTr("none")
    }

    // A badge whose caption wraps to as many lines as a language needs, centred under the disc.
    component CaptionedBadge: Column {
        property alias number: disc.number
        property alias caption: captionText.text

        width: 112
        spacing: 6

        NumberBadge {
            id: disc

            anchors.horizontalCenter: parent.horizontalCenter
        }
        HudText {
            id: captionText

            objectName: "badgeLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: HudTheme.muted
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }

    objectName: "toolsScreen"
    showPersonBar: false
    Component.onCompleted: takeHandOver()

    Connections {
        target: App
        function onToolsCheckPosted() { screen.takeHandOver() }
    }

    HudText {
        width: parent.width
        bottomPadding: -2
        text: qsTr("Each check works on its own: fill in only what it asks for.")
        color: HudTheme.muted
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    SectionCard {
        objectName: "checkCard"
        title: qsTr("Check words or numbers against a person")
        icon: "checklist"
        spacing: 10

        HudText {
            width: parent.width
            text: qsTr("Type any names, words, letters or numbers (one per line) and see if they suit this person.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Flow {
            width: parent.width
            spacing: 8

            ToolButton {
                objectName: "useCurrentPerson"
                Accessible.name: qsTr("Use the current person")
                visible: screen.store.name.trim().length > 0
                onClicked: {
                    checkNameBox.text = screen.store.name
                    screen.checkDob = screen.store.dobIso
                }

                FocusRing {}

                contentItem: Row {
                    spacing: 6

                    Icon { name: "person"; color: HudTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                    HudText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, screen.width - 100)
                        wrapMode: Text.Wrap
                        text: qsTr("Use the current person")
                        color: HudTheme.accent
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
            ToolButton {
                id: savedButton

                objectName: "toolsSavedPeople"
                Accessible.name: qsTr("Saved people")
                visible: screen.store.peopleCount > 0
                onClicked: savedMenu.open()

                FocusRing {}

                HoverTip {
                    shown: savedButton.hovered
                    delay: 0
                    text: qsTr("Saved people")
                }
                contentItem: Row {
                    spacing: 6

                    Icon { name: "group"; color: HudTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                    HudText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, screen.width - 100)
                        wrapMode: Text.Wrap
                        text: qsTr("Saved people")
                        color: HudTheme.accent
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }

                PeoplePicker {
                    id: savedMenu

                    y: savedButton.height
                    onPicked: (index, name, dobIso) => {
                        checkNameBox.text = name
                        screen.checkDob = dobIso
                    }
                }
            }
        }
        LabeledField {
            id: checkNameBox

            objectName: "checkNameField"
            label: qsTr("Name (optional)")
        }
        DateField {
            objectName: "checkDobField"
            width: parent.width
            label: qsTr("Date of birth (optional)")
            placeholder: qsTr("Choose a date")
            clearable: true
            iso: screen.checkDob
            onPicked: iso => screen.checkDob = iso
            onCleared: screen.checkDob = ""
        }
        Column {
            width: parent.width
            spacing: 4

            HudText {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Words, letters or numbers to check")
                color: HudTheme.muted
                font.pixelSize: 12
            }
            ScrollView {
                width: parent.width
                // Two to six lines high, and never shorter than the hint shown while it is empty.
                height: Math.max(2 * 22 + 24, Math.min(6 * 22 + 24, checkItems.implicitHeight))

                HudTextArea {
                    id: checkItems

                    objectName: "checkItemsField"
                    Accessible.name: qsTr("Words, letters or numbers to check")
                    wrapMode: TextEdit.NoWrap
                    hint: "Shree Ganesh Traders\n9876543210\nHR26 AB 1234"
                    selectByMouse: true
                }
            }
        }
        HudText {
            objectName: "checkPrompt"
            visible: !screen.showResults
            width: parent.width
            text: screen.checkName.length > 0 && screen.checkDob.length === 0 && screen.context.nameRoot === null
                  ? qsTr("A name without letters A–Z gives 0 for its name numbers. Type the name in Latin letters to read them.")
                  : qsTr("Enter a name or a date of birth, and at least one thing to check.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Column {
            objectName: "checkResults"
            visible: screen.showResults
            width: parent.width
            spacing: 6

            KV {
                objectName: "luckyRow"
                visible: screen.context.hasDate
                label: qsTr("Lucky numbers")
                value: screen.context.lucky.join(", ")
            }
            KV {
                visible: screen.context.hasDate
                label: qsTr("Missing in the Lo Shu grid")
                value: screen.context.missing.length > 0 ? screen.context.missing.join(", ") : qsTr("none")
            }
            KV {
                objectName: "nameRootRow"
                visible: screen.context.nameRoot !== null
                label: qsTr("Name number (Chaldean)")
                value: screen.context.nameRoot !== null ? screen.context.nameRoot : ""
            }
            Rectangle {
                width: parent.width
                height: 1
                color: HudTheme.line
            }
            // Only the rows in view are built, so thousands of pasted lines stay quick.
            ListView {
                id: resultList

                objectName: "checkList"
                width: parent.width
                height: Math.min(contentHeight, 560)
                clip: true
                interactive: contentHeight > height
                model: screen.showResults ? screen.items : []
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}

                delegate: CheckResultRow {
                    width: resultList.width
                    context: screen.context
                }
            }
        }
        Item {
            width: parent.width
            implicitHeight: clearButton.implicitHeight

            HudButton {
                id: clearButton

                objectName: "clearCheck"
                anchors.right: parent.right
                flat: true
                text: qsTr("Clear")
                onClicked: {
                    checkNameBox.text = ""
                    checkItems.text = ""
                    screen.checkDob = ""
                }
            }
        }
    }
    SectionCard {
        objectName: "triangleToolCard"
        title: qsTr("Triangulum (numerology triangle)")
        icon: "change_history"

        DateField {
            objectName: "triDobField"
            width: parent.width
            label: qsTr("Date of birth")
            placeholder: qsTr("Choose a date")
            clearable: true
            iso: screen.triDob
            onPicked: iso => screen.triDob = iso
            onCleared: screen.triDob = ""
        }
    }
    Loader {
        objectName: "toolTriangle"
        width: parent.width
        active: screen.triDob.length > 0
        visible: active
        sourceComponent: TriangulumCard {
            dob: screen.triDob
        }
    }
    SectionCard {
        objectName: "gridToolCard"
        title: qsTr("Lo Shu grid")
        icon: "grid_on"
        spacing: 12

        DateField {
            objectName: "gridDobField"
            width: parent.width
            label: qsTr("Date of birth")
            placeholder: qsTr("Choose a date")
            clearable: true
            iso: screen.gridDob
            onPicked: iso => screen.gridDob = iso
            onCleared: screen.gridDob = ""
        }
        LoshuGridView {
            visible: screen.grid !== null
            width: parent.width
            counts: screen.grid ? screen.grid.counts : []
        }
        KV {
            objectName: "gridMissing"
            visible: screen.grid !== null
            label: qsTr("Missing")
            value: screen.grid ? (screen.grid.missing.length > 0 ? screen.grid.missing.join(", ") : qsTr("none")) : ""
        }
        KV {
            visible: screen.grid !== null
            label: qsTr("Strength arrows")
            value: screen.grid ? screen.translatedList(screen.grid.strengths) : ""
        }
        KV {
            objectName: "gridWeak"
            visible: screen.grid !== null
            label: qsTr("Missing arrows")
            value: screen.grid ? screen.translatedList(screen.grid.weaknesses) : ""
        }
    }
    SectionCard {
        objectName: "nameToolCard"
        title: qsTr("Name numbers")
        icon: "badge"
        spacing: 12

        LabeledField {
            id: anyNameBox

            objectName: "anyNameField"
            label: qsTr("Any name")
        }
        CenteredFlow {
            objectName: "nameBadges"
            visible: /[A-Za-z]/.test(screen.anyName)
            itemWidth: 112
            spacing: 14

            CaptionedBadge { number: Engine.expressionNumber(screen.anyName); caption: qsTr("Expression (Destiny)") }
            CaptionedBadge { number: Engine.soulUrge(screen.anyName); caption: qsTr("Soul Urge (Heart's Desire)") }
            CaptionedBadge { number: Engine.personality(screen.anyName); caption: qsTr("Personality") }
            CaptionedBadge { number: Engine.chaldeanName(screen.anyName); caption: qsTr("Chaldean name number") }
        }
    }
}
