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
    // Set by openFor(true) for the next opening only: a new person, the working date kept.
    property bool startBlank: false

    function openFor(blank) {
        startBlank = blank === true
        open()
        nameField.forceActiveFocus()
        nameField.selectAll()
    }

    objectName: "personEditor"
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 400
    height: Math.min(column.implicitHeight + 48, parent ? parent.height * 0.9 : 600)
    dim: true
    // However it opens (the edit button, or a drag up from the window's edge), it starts from the
    // person now current.
    onAboutToShow: {
        workingName = startBlank ? "" : store.name
        workingIso = store.dobIso
        nameField.text = workingName
        startBlank = false
    }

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
        // The same rounded, filled box as the date field below, its label inside.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.max(56, nameColumn.implicitHeight + 12)
            radius: HudTheme.radiusControl
            color: HudTheme.input
            border.width: nameField.activeFocus || nameHover.hovered ? 1.5 : 1
            border.color: nameField.activeFocus || nameHover.hovered ? HudTheme.primary : HudTheme.line

            HoverHandler {
                id: nameHover
            }
            Column {
                id: nameColumn

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 14
                anchors.rightMargin: 14

                HudText {
                    width: parent.width
                    text: qsTr("Full name")
                    color: HudTheme.muted
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                }
                HudTextField {
                    id: nameField

                    objectName: "personNameField"
                    Accessible.name: qsTr("Full name")
                    width: parent.width
                    // The style pads its fields on every side; this box does the spacing.
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 2
                    bottomPadding: 2
                    topInset: 0
                    bottomInset: 0
                    font.pixelSize: 16
                    background: null
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextEdited: editor.workingName = text
                    onAccepted: dobField.forceActiveFocus()
                }
            }
        }
        DateField {
            id: dobField

            objectName: "personDobField"
            Layout.fillWidth: true
            label: qsTr("Date of birth")
            iso: editor.workingIso
            onPicked: iso => editor.workingIso = iso
            onAccepted: useButton.clicked()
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
