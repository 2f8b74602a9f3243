import QtQuick
import QtQuick.Controls
import Numerology

// A text field whose placeholder is plain text. The style's own placeholder is a Text in the
// automatic format that lays out its text before anyone could change that, so it is left empty
// (and made plain once complete) and this one, placed and coloured the same, shows the hint.
TextField {
    id: field

    property string hint
    /// The hint may be cut: its whole text is shown elsewhere, such as the title above it.
    property bool hintElideAllowed: false

    // A field with a label above it takes the label's words as its name.
    Accessible.name: hint

    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            if (children[i].textFormat !== undefined)
                children[i].textFormat = Text.PlainText
        }
    }

    HudText {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - (field.leftPadding + field.rightPadding)
        height: field.height - (field.topPadding + field.bottomPadding)
        text: field.hint
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: field.verticalAlignment
        elide: Text.ElideRight
        elideAllowed: field.hintElideAllowed
        renderType: field.renderType
        visible: !field.length && !field.preeditText && (!field.activeFocus || field.horizontalAlignment !== Qt.AlignHCenter)
    }
}
