import QtQuick
import Numerology

// The painted HUD background behind its children.
Item {
    default property alias content: holder.data
    property alias painter: painter

    HudPainter {
        id: painter

        width: parent.width
        height: parent.height
        primary: HudTheme.primary
        secondary: HudTheme.secondary
        background: HudTheme.background
        dark: HudTheme.dark
    }
    Item {
        id: holder

        width: parent.width
        height: parent.height
    }
}
