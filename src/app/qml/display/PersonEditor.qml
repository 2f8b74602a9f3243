import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// The person editor: a sheet rising from the bottom with a working copy of the name and date.
// Only its two buttons change the store; any other way of closing it changes nothing.
Drawer {
    id: editor

    readonly property NumStore store: App.store
    property string workingName
    property string workingIso

    function openFor() {
        workingName = store.name
        workingIso = store.dobIso
        nameField.text = workingName
        open()
        nameField.forceActiveFocus()
    }

    objectName: "personEditor"
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 400
    height: Math.min(column.implicitHeight + 48, parent ? parent.height * 0.9 : 600)
    dim: true

    // Only the top corners are rounded: the rectangle runs on below the sheet's bottom edge.
    background: Item {
        clip: true

        Rectangle {
            width: parent.width
            height: parent.height + HudTheme.radiusSheet
            radius: HudTheme.radiusSheet
            color: HudTheme.surface
            border.color: HudTheme.alpha(HudTheme.primary, 0.35)
        }
    }

    ColumnLayout {
        id: column

        width: Math.min(560, editor.width - 32)
        x: (editor.width - width) / 2
        y: 24
        spacing: 16

        HudText {
            text: qsTr("Person")
            color: HudTheme.text
            font.pixelSize: 22
            font.bold: true
        }
        Column {
            Layout.fillWidth: true
            spacing: 4

            HudText {
                text: qsTr("Full name")
                color: HudTheme.muted
                font.pixelSize: 12
            }
            HudTextField {
                id: nameField

                objectName: "personNameField"
                width: parent.width
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextEdited: editor.workingName = text
                onAccepted: useButton.clicked()
            }
        }
        DateField {
            objectName: "personDobField"
            Layout.fillWidth: true
            label: qsTr("Date of birth")
            iso: editor.workingIso
            onPicked: iso => editor.workingIso = iso
        }
        // Side by side while both labels fit in half the width, else one above the other.
        GridLayout {
            Layout.fillWidth: true
            columns: 2 * Math.max(saveToList.implicitWidth, useButton.implicitWidth) + columnSpacing <= width ? 2 : 1
            columnSpacing: 12
            rowSpacing: 8

            HudButton {
                id: saveToList

                objectName: "saveToListButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                outlined: true
                iconName: "bookmark_add"
                text: qsTr("Save to list")
                onClicked: {
                    editor.store.setActiveIso(editor.workingName, editor.workingIso)
                    editor.store.savePerson()
                    editor.close()
                }
            }
            HudButton {
                id: useButton

                objectName: "useButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Use")
                onClicked: {
                    editor.store.setActiveIso(editor.workingName, editor.workingIso)
                    editor.close()
                }
            }
        }
    }
}
