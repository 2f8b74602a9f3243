import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// Tab 3: the current person against a second person.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    readonly property var result: store.hasDobB
                                  ? Engine.compatibilityDeep(store.dobIso, store.dobBIso, store.name, store.nameB)
                                  : null
    function bandNote(band) {
        switch (band) {
        case Band.Excellent:
            return qsTr("A naturally harmonious pairing — you understand each other with ease.")
        case Band.Strong:
            return qsTr("A strong, supportive match with good long-term potential.")
        case Band.Workable:
            return qsTr("Workable with understanding — differences can complement if respected.")
        default:
            return qsTr("Challenging — this pairing needs conscious effort and patience.")
        }
    }
    // The saved people list open, so a picture shows it.
    function openPicker() {
        pickMenu.open()
    }

    objectName: "compatibilityScreen"

    SectionCard {
        title: qsTr("Second person")
        icon: "person_add"
        spacing: 12

        LabeledField {
            id: nameBox

            objectName: "secondNameField"
            label: qsTr("Full name")
            iconName: "person"
            stored: screen.store.nameB
            onEdited: text => screen.store.setCompatIso(text, screen.store.dobBIso)
        }
        DateField {
            objectName: "secondDobField"
            width: parent.width
            label: qsTr("Date of birth")
            placeholder: qsTr("Select…")
            iso: screen.store.dobBIso
            startIso: "1992-01-01"
            onPicked: iso => screen.store.setCompatIso(nameBox.text, iso)
        }
        Item {
            width: parent.width
            implicitHeight: pickButton.implicitHeight
            visible: screen.store.peopleCount > 0

            ToolButton {
                id: pickButton

                objectName: "pickSavedPerson"
                Accessible.name: qsTr("Pick saved person")
                anchors.right: parent.right
                // As wide as its label on one line, at most the card's width, where the label wraps.
                width: Math.min(leftPadding + pickIcon.width + 6 + pickLabel.implicitWidth + rightPadding,
                                parent.width)
                onClicked: pickMenu.open()

                FocusRing {}

                contentItem: Row {
                    spacing: 6

                    Icon { id: pickIcon; name: "group"; color: HudTheme.accent; anchors.verticalCenter: parent.verticalCenter }
                    HudText {
                        id: pickLabel

                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, pickButton.availableWidth - pickIcon.width - parent.spacing)
                        wrapMode: Text.Wrap
                        text: qsTr("Pick saved person")
                        color: HudTheme.accent
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }

                PeoplePicker {
                    id: pickMenu

                    objectName: "pickMenu"
                    width: Math.min(360, screen.width - 24)
                    y: pickButton.height
                    x: pickButton.width - width
                    onPicked: (index, name, dobIso) => {
                        nameBox.text = name
                        screen.store.setCompatIso(name, dobIso)
                    }
                }
            }
        }
    }
    HudPanel {
        objectName: "noSecondPerson"
        visible: screen.result === null
        width: parent.width
        implicitHeight: 72

        HudText {
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Add a second person to see compatibility.")
            color: HudTheme.muted
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
    SectionCard {
        objectName: "resultCard"
        visible: screen.result !== null
        title: screen.store.name + " + " + (screen.store.nameB.length > 0 ? screen.store.nameB : qsTr("Person B"))
        icon: "favorite"
        spacing: 14

        RowLayout {
            width: parent.width
            spacing: 16

            ScoreRing {
                objectName: "scoreRing"
                score: screen.result ? screen.result.score : 0
            }
            Column {
                Layout.fillWidth: true
                spacing: 8

                BandChip {
                    objectName: "bandChip"
                    band: screen.result ? screen.result.band : Band.Neutral
                }
                HudText {
                    objectName: "bandNote"
                    width: parent.width
                    text: screen.result ? screen.bandNote(screen.result.band) : ""
                    color: HudTheme.text
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }
        }
        Repeater {
            model: screen.result ? screen.result.factors : []

            Column {
                id: factor

                required property var modelData

                objectName: "factor"
                width: parent.width
                spacing: 6

                RowLayout {
                    width: parent.width
                    spacing: 8

                    HudText {
                        Layout.fillWidth: true
                        text: qsTr(factor.modelData.name)
                        color: HudTheme.text
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                    HudText {
                        Layout.alignment: Qt.AlignTop
                        text: factor.modelData.a + " · " + factor.modelData.b
                        color: HudTheme.muted
                        font.pixelSize: 12
                    }
                    HudText {
                        objectName: "factorPct"
                        Layout.alignment: Qt.AlignTop
                        text: factor.modelData.pct + "%"
                        color: HudTheme.text
                        font.pixelSize: 14
                        font.bold: true
                    }
                }
                ProgressRow {
                    objectName: "factorBar"
                    width: parent.width
                    value: factor.modelData.pct / 100
                    color: HudTheme.bandColor(screen.result.band)
                }
            }
        }
        HudText {
            objectName: "closingNote"
            visible: screen.result !== null && !screen.result.hasNames
            width: parent.width
            text: qsTr("Add both names for a fuller reading (Expression + Soul Urge factors).")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
}
