import QtQuick
import QtQuick.Layouts
import Numerology

// A judged number: the root in its band's colour, the band, a detail, the verdict and an
// optional further line.
RowLayout {
    id: block

    property int band: Band.Neutral
    property int value
    property string detail
    property string verdict
    property string extra
    property bool extraGood: false

    width: parent ? parent.width : 300
    spacing: 14

    NumberBadge {
        objectName: "resultBadge"
        size: 56
        number: block.value
        color: HudTheme.bandColor(block.band)
        Layout.alignment: Qt.AlignTop
    }
    Column {
        Layout.fillWidth: true
        spacing: 6

        Row {
            spacing: 8

            BandChip { band: block.band }
            HudText {
                objectName: "resultDetail"
                anchors.verticalCenter: parent.verticalCenter
                text: block.detail
                color: HudTheme.muted
                font.pixelSize: 12
            }
        }
        HudText {
            objectName: "resultVerdict"
            width: parent.width
            text: qsTr(block.verdict)
            color: HudTheme.text
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        RowLayout {
            visible: block.extra.length > 0
            width: parent.width
            spacing: 6

            Icon {
                name: block.extraGood ? "favorite" : "warning"
                size: 16
                color: block.extraGood ? HudTheme.good : HudTheme.mixed
            }
            HudText {
                objectName: "resultExtra"
                Layout.fillWidth: true
                text: block.extra
                color: HudTheme.text
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }
}
