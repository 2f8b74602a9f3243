import QtQuick
import QtQuick.Controls
import Numerology

// A filled, outlined or flat button with an optional leading icon; its label is plain text and
// wraps when the button is narrower than the label.
Button {
    id: button

    property string iconName
    property bool outlined: false

    implicitHeight: Math.max(44, implicitContentHeight + 20)
    leftPadding: 16
    rightPadding: 16
    font.pixelSize: 14
    font.weight: Font.DemiBold
    // The style would set button labels in capitals; they are shown as written.
    font.capitalization: Font.MixedCase
    Accessible.name: text
    contentItem: Item {
        id: content

        readonly property real iconSpace: icon.visible ? icon.width + row.spacing : 0
        // The label's width on one line, measured apart so wrapping it cannot narrow the button.
        // A text item laid out like the label, since font metrics can measure a shaped script a
        // pixel short and the label would then break inside its last word.
        readonly property real labelWidth: Math.ceil(oneLine.implicitWidth)

        implicitWidth: iconSpace + labelWidth
        implicitHeight: row.implicitHeight

        HudText {
            id: oneLine

            visible: false
            font: button.font
            text: button.text
        }

        Row {
            id: row

            anchors.centerIn: parent
            spacing: 8

            Icon {
                id: icon

                visible: button.iconName.length > 0
                name: button.iconName
                size: 18
                color: label.color
                anchors.verticalCenter: parent.verticalCenter
            }
            // Wraps when the button is given less than its width, where a language's words are long.
            HudText {
                id: label

                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(content.labelWidth, button.availableWidth - content.iconSpace)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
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

        // The keyboard's place: a ring just outside the button.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            visible: button.visualFocus
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: HudTheme.accent
        }
    }
}
