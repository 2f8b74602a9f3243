import QtQuick
import Numerology

// The 3 x 3 Lo Shu square for counts indexed by number, at most 320 wide.
Item {
    id: view

    property var counts: []
    readonly property var layout: [4, 9, 2, 3, 5, 7, 8, 1, 6]
    readonly property real side: Math.max(0, Math.min(width, 320))
    readonly property real cell: side / 3

    implicitHeight: side

    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 3

        Repeater {
            model: view.layout

            Item {
                id: cell

                required property int modelData
                readonly property int count: view.counts[modelData] || 0

                objectName: "loshuCell" + modelData
                Accessible.role: Accessible.Cell
                Accessible.name: (count === 0 ? qsTr("{n}: missing")
                                  : count === 1 ? qsTr("{n}: present once")
                                  : count === 2 ? qsTr("{n}: present twice")
                                  : qsTr("{n}: present {count} times").replace("{count}", count))
                                 .replace("{n}", modelData)
                width: view.cell
                height: view.cell

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 12
                    color: cell.count > 0 ? HudTheme.alpha(HudTheme.accent, 0.10) : "transparent"
                    border.width: cell.count > 0 ? 1.5 : 1
                    border.color: cell.count > 0 ? HudTheme.alpha(HudTheme.accent, 0.45) : HudTheme.line

                    HudText {
                        objectName: "cellText"
                        anchors.fill: parent
                        anchors.margins: 4
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.WrapAnywhere
                        text: cell.count > 0 ? String(cell.modelData).repeat(cell.count) : "·"
                        color: cell.count > 0 ? HudTheme.accent : HudTheme.muted
                        font.weight: cell.count > 0 ? Font.ExtraBold : Font.Normal
                        font.pixelSize: Math.max(1, view.cell * (cell.count === 0 ? 0.4 : (cell.count <= 2 ? 0.34 : 0.22)))
                    }
                }
            }
        }
    }
}
