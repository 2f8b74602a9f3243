import QtQuick
import QtQuick.Controls
import Numerology

// A tooltip whose text is plain (the toolkit's own draws its text in the automatic format).
ToolTip {
    id: tip

    delay: 500
    contentItem: HudText {
        text: tip.text
        font: tip.font
        wrapMode: Text.Wrap
        color: HudTheme.text
    }
}
