import QtQuick
import QtQuick.Controls
import Numerology

// A round tool button showing a Material icon, with a tooltip.
ToolButton {
    id: button

    property string iconName
    property string tip
    property color iconColor: HudTheme.text

    implicitWidth: 40
    implicitHeight: 40
    contentItem: Icon {
        name: button.iconName
        size: 22
        color: button.iconColor
    }
    Accessible.name: tip

    FocusRing {
        round: true
    }

    HoverTip {
        shown: button.hovered && button.tip.length > 0
        text: button.tip
    }
}
