import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// A text field with its label above and an optional icon or mark in front.
//
// The one rule for fields that edit a stored value: the field takes `stored` when it is created
// and again whenever a whole person changes (the store's revision: a saved person loaded, the
// next person started, a reset). Typing writes to the store through `edited` and never refills
// the field, so the cursor and any text being composed stay where the user left them.
Column {
    id: box

    /// The stored value this field edits; undefined for a field that keeps its own text.
    property var stored

    property string label
    property string iconName
    property string mark
    property alias field: input
    property alias text: input.text
    property alias inputMethodHints: input.inputMethodHints
    property alias hint: input.hint

    signal edited(string text)

    function refill() {
        if (stored !== undefined)
            input.text = stored
    }

    Component.onCompleted: refill()

    Connections {
        target: App.store
        function onRevisionChanged() { box.refill() }
    }

    width: parent ? parent.width : 300
    spacing: 4

    HudText {
        visible: box.label.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        text: box.label
        color: HudTheme.muted
        font.pixelSize: 12
    }
    RowLayout {
        width: parent.width
        spacing: 8

        Icon {
            visible: box.iconName.length > 0
            name: box.iconName
            color: HudTheme.muted
        }
        HudText {
            visible: box.mark.length > 0
            text: box.mark
            font.pixelSize: 18
        }
        HudTextField {
            id: input

            objectName: "input"
            Accessible.name: box.label.length > 0 ? box.label : hint
            Layout.fillWidth: true
            selectByMouse: true
            onTextEdited: box.edited(text)
        }
    }
}
