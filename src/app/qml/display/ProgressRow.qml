import QtQuick
import Numerology

// A rounded bar filled to a fraction of its width.
Item {
    id: row

    property real value
    property color color: HudTheme.accent
    readonly property real fraction: isNaN(value) ? 0 : Math.max(0, Math.min(1, value))

    implicitWidth: 200
    implicitHeight: 8

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: HudTheme.raised
    }
    NeonGlow {
        x: -extent
        y: -extent
        width: fill.width + 2 * extent
        height: fill.height + 2 * extent
        visible: fill.width > 0
        color: row.color
        intensity: 0.5
        radius: row.height / 2
    }
    Rectangle {
        id: fill

        objectName: "progressFill"
        width: row.width * row.fraction
        height: row.height
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: HudTheme.alpha(row.color, 0.65) }
            GradientStop { position: 1; color: row.color }
        }
    }
}
