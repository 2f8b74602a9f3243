import QtQuick
import Numerology

// A verdict band as a coloured pill; translates its own text.
Rectangle {
    id: chip

    property int band: Band.Neutral
    readonly property color bandColor: HudTheme.bandColor(band)

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.height + 8
    radius: Math.min(height / 2, 13)
    color: HudTheme.alpha(bandColor, 0.14)

    HudText {
        id: label

        objectName: "bandText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.width - 20)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr(HudTheme.capitalise(Engine.bandText(chip.band)))
        color: chip.bandColor
        font.pixelSize: 12
        font.bold: true
    }
}
