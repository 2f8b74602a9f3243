import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// The message strip floating at the bottom of the window.
Rectangle {
    id: strip

    property string text
    property string actionText
    property string actionId

    function show(message, durationMs, action, id) {
        text = message
        actionText = action || ""
        actionId = id || ""
        timer.interval = durationMs > 0 ? durationMs : 4000
        timer.restart()
        visible = true
    }

    objectName: "messageStrip"
    visible: false
    // Read out by a screen reader as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    width: Math.min(560, (parent ? parent.width : 560) - 32)
    height: row.implicitHeight + 24
    radius: HudTheme.radiusControl
    color: HudTheme.strip
    border.color: HudTheme.alpha(HudTheme.primary, 0.5)
    z: 1000

    Connections {
        target: App.messages
        function onMessage(text, durationMs, actionText, actionId) {
            strip.show(text, durationMs, actionText, actionId)
        }
    }
    Timer {
        id: timer

        onTriggered: strip.visible = false
    }
    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        HudText {
            objectName: "messageText"
            Layout.fillWidth: true
            text: strip.text
            color: HudTheme.stripText
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        HudButton {
            objectName: "messageAction"
            visible: strip.actionText.length > 0
            flat: true
            text: strip.actionText
            onClicked: {
                strip.visible = false
                App.messages.actionTriggered(strip.actionId)
            }
        }
    }
}
