import QtQuick
import Numerology

// A glowing number disc with an optional caption below.
Item {
    id: badge

    property int number
    property string label
    property color color: HudTheme.accent
    property real size: 56
    readonly property real borderWidth: size > 44 ? 2 : 1.5
    readonly property real glowIntensity: size > 44 ? 0.9 : 0.6

    signal clicked

    implicitWidth: label.length > 0 ? size + 24 : size
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.length > 0 ? label + ": " + number : String(number)
    Accessible.onPressAction: badge.clicked()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            badge.clicked()
            event.accepted = true
        }
    }
    implicitHeight: size + (label.length > 0 ? caption.implicitHeight + 6 : 0)

    Item {
        id: disc

        width: badge.size
        height: badge.size
        anchors.horizontalCenter: parent.horizontalCenter

        NeonGlow {
            anchors.fill: parent
            anchors.margins: -extent
            color: badge.color
            intensity: badge.glowIntensity
            radius: badge.size / 2
        }
        RadialDisc {
            anchors.fill: parent
            color: badge.color
            borderWidth: badge.borderWidth
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            visible: badge.activeFocus
            radius: width / 2
            color: "transparent"
            border.width: 2
            border.color: HudTheme.accent
        }
        HudText {
            objectName: "badgeNumber"
            anchors.centerIn: parent
            text: badge.number
            // On the pale discs of the light theme white figures vanish; a deep shade of the
            // badge colour keeps them legible.
            color: HudTheme.dark ? "white" : Qt.darker(badge.color, 2.2)
            font.pixelSize: 0.42 * badge.size
            font.weight: Font.ExtraBold
            style: Text.Outline
            styleColor: HudTheme.alpha(badge.color, 0.35)
        }
    }
    HudText {
        id: caption

        objectName: "badgeLabel"
        anchors.top: disc.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: parent.horizontalCenter
        // The caption takes the badge's whole width and as many lines as it needs, each centred.
        width: Math.max(badge.size + 24, badge.width)
        visible: badge.label.length > 0
        text: badge.label
        color: HudTheme.muted
        font.pixelSize: 11
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    MouseArea {
        anchors.fill: disc
        cursorShape: Qt.PointingHandCursor
        onClicked: badge.clicked()
    }
}
