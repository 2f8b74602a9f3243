import QtQuick
import QtQuick.Controls
import Numerology

// A filled, outlined or flat button with an optional leading icon; its label is plain text.
Button {
    id: button

    property string iconName
    property bool outlined: false

    implicitHeight: 44
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: 14
    font.weight: Font.DemiBold
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 8

            Icon {
                visible: button.iconName.length > 0
                name: button.iconName
                size: 18
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            HudText {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: !button.enabled ? HudTheme.muted
                                       : (button.outlined || button.flat ? HudTheme.primary : HudTheme.textOnPrimary)
            }
        }
    }
    background: Rectangle {
        implicitWidth: 120
        radius: HudTheme.radiusControl
        color: button.outlined || button.flat ? (button.down ? HudTheme.alpha(HudTheme.primary, 0.16)
                                                             : (button.hovered ? HudTheme.alpha(HudTheme.primary, 0.08) : "transparent"))
                               : (button.enabled ? (button.down ? Qt.darker(HudTheme.primary, 1.15) : HudTheme.primary)
                                                 : HudTheme.raised)
        border.width: button.outlined ? 1 : 0
        border.color: HudTheme.alpha(HudTheme.primary, 0.7)
    }
}
