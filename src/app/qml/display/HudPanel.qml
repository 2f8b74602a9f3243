import QtQuick
import Numerology

// The panel look of cards: tinted diagonal gradient, thin primary border, neon glow in dark.
Item {
    id: panel

    property real radius: HudTheme.radiusCard

    NeonGlow {
        anchors.fill: parent
        anchors.margins: -extent
        color: HudTheme.primary
        intensity: 0.35
        soft: !HudTheme.dark
        radius: panel.radius
    }
    PanelPainter {
        anchors.fill: parent
        radius: panel.radius
        tint: Qt.tint(HudTheme.surface, HudTheme.alpha(HudTheme.primary, HudTheme.dark ? 0.10 : 0.06))
        base: HudTheme.dark ? HudTheme.alpha(HudTheme.surface, 0.92) : HudTheme.surface
        borderColor: HudTheme.alpha(HudTheme.primary, HudTheme.panelBorderOpacity)
    }
}
