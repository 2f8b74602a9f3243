pragma Singleton

import QtQuick
import Numerology

// The two HUD themes and the colours that carry meaning everywhere.
Item {
    id: theme

    readonly property bool dark: App.dark

    readonly property color accent: "#B46BFF"
    readonly property color lightAccent: "#D8B4FE"
    readonly property color secondary: "#FF4FD8"
    // Amber and gold darken on the light theme, so text in them reads on near-white (over 4.5:1).
    readonly property color gold: mix("#FFC857", "#7A5C00")
    readonly property color good: "#2BF0A0"
    readonly property color mixed: mix("#FFB23F", "#865400")
    readonly property color bad: "#FF4D6D"

    readonly property color background: mix("#070A12", "#F3F5FB")
    readonly property color surface: mix("#0E1424", "#FFFFFF")
    readonly property color raised: mix("#172036", "#E9EDF7")
    readonly property color text: mix("#E7ECFA", "#0B1020")
    readonly property color muted: mix("#93A0BE", "#55607A")
    readonly property color line: mix("#26324D", "#D5DBEA")
    readonly property color primary: mix("#B46BFF", "#633B8C")
    readonly property color textOnPrimary: mix("#04070D", "#FFFFFF")
    readonly property color bar: mix("#090D18", "#FFFFFF")
    readonly property color input: mix("#111A2E", "#F6F8FD")
    readonly property color chip: mix("#111A2E", "#F1F4FB")
    readonly property color strip: mix("#111A2E", "#1A2236")
    readonly property color stripText: "#E7ECFA"

    // 0 is the dark theme, 1 the light one; the change between them takes 200 ms.
    property real lightness: 0

    Component.onCompleted: lightness = dark ? 0 : 1

    onDarkChanged: {
        fade.from = lightness
        fade.to = dark ? 0 : 1
        fade.restart()
    }

    NumberAnimation {
        id: fade

        target: theme
        property: "lightness"
        duration: 200
        easing.type: Easing.InOutQuad
    }

    readonly property real cardBorderOpacity: dark ? 0.30 : 0.22
    readonly property real panelBorderOpacity: dark ? 0.38 : 0.30

    readonly property int radiusCard: 16
    readonly property int radiusControl: 12
    readonly property int radiusDialog: 18
    readonly property int radiusSheet: 22

    function mix(darkColor, lightColor) {
        const a = Qt.color(darkColor), b = Qt.color(lightColor), t = lightness
        return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1)
    }
    function alpha(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    function bandColor(band) {
        switch (band) {
        case Band.Favourable:
        case Band.Excellent:
        case Band.Strong:
            return good
        case Band.Caution:
        case Band.Challenging:
            return bad
        case Band.Neutral:
        case Band.Workable:
        default:
            return mixed
        }
    }

    function capitalise(text) {
        if (!text)
            return ""
        return text.charAt(0).toUpperCase() + text.slice(1)
    }

    function scoreColor(score) {
        return score >= 80 ? good : (score >= 50 ? mixed : bad)
    }
}
