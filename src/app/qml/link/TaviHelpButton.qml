import QtQuick
import QtQuick.Controls
import Numerology

// The life-buoy button of the app bar; opens the help page.
ToolButton {
    id: button

    signal openHelp

    objectName: "helpButton"
    Accessible.name: qsTranslate("rt", "Help & support")
    implicitWidth: 40
    implicitHeight: 40
    contentItem: HudText {
        text: "🛟"
        // Named, so the glyph is not searched for through every face of the system at start.
        font.family: "Noto Color Emoji"
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    onClicked: openHelp()

    FocusRing {
        round: true
    }

    HoverTip {
        shown: button.hovered
        text: qsTranslate("rt", "Help & support") + " (F1)"
    }
}
