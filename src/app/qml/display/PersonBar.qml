import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// The current person, the saved-people menu and the edit button.
HudPanel {
    id: bar

    readonly property NumStore store: App.store

    implicitHeight: Math.max(72, row.implicitHeight + 16)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 12

        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: HudTheme.accent

            Icon {
                anchors.centerIn: parent
                name: "person"
                size: 24
                color: "white"
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 2

            HudText {
                objectName: "personName"
                width: parent.width
                text: bar.store.name.length > 0 ? bar.store.name : qsTr("Enter a name")
                color: HudTheme.text
                font.pixelSize: 16
                font.bold: true
                elide: Text.ElideRight
                // One line, as the bar is; a long name is shown whole on hover and in the editor.
                elideAllowed: true

                HoverHandler {
                    id: nameHover
                }
                HoverTip {
                    tipName: "personNameTip"
                    shown: nameHover.hovered && parent.truncated
                    text: parent.text
                }
            }
            HudText {
                objectName: "personBorn"
                width: parent.width
                text: qsTr("Born") + " " + bar.store.dobText
                color: HudTheme.muted
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        IconButton {
            id: savedButton

            objectName: "savedPeopleButton"
            visible: bar.store.peopleCount > 0
            iconName: "group"
            tip: qsTr("Saved people") + " (Ctrl+F)"
            onClicked: {
                savedMenu.active = true
                savedMenu.item.open()
            }

            // Made on first use: a start shows the bar, not the list.
            Loader {
                id: savedMenu

                active: false
                sourceComponent: PeoplePicker {
                    objectName: "savedPeopleMenu"
                    // Hangs from the bar's right edge, never wider than the bar.
                    parent: bar
                    width: Math.min(360, bar.width)
                    x: bar.width - width
                    y: bar.height
                    showAligned: true
                    onPicked: (index, name, dobIso) => bar.store.loadPersonAt(index)
                }
            }
        }
        IconButton {
            objectName: "editPersonButton"
            iconName: "edit"
            tip: qsTr("Edit person") + " (Ctrl+E)"
            onClicked: App.editPerson()
        }
    }
}
