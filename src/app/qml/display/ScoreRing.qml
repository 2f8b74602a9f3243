import QtQuick
import Numerology

// A percentage ring: green from 80, amber from 50, red below.
Item {
    id: ring

    property int score
    readonly property color ringColor: HudTheme.scoreColor(score)

    implicitWidth: 84
    implicitHeight: 84

    RingArc {
        anchors.fill: parent
        color: ring.ringColor
        value: ring.score / 100
        stroke: 8
    }
    HudText {
        objectName: "scoreText"
        anchors.centerIn: parent
        text: ring.score + "%"
        color: ring.ringColor
        font.pixelSize: 18
        font.weight: Font.ExtraBold
    }
}
