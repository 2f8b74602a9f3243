import QtQuick
import QtQuick.Layouts
import Numerology

// One checked line of the Check tools: its number, band and notes.
Item {
    id: row

    required property string modelData
    property var context
    readonly property var result: Engine.checkRow(modelData, context)
    readonly property var alignment: result.alignment

    implicitHeight: layout.implicitHeight + 10

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Item {
            implicitWidth: 34
            implicitHeight: 34
            Layout.alignment: Qt.AlignTop

            NumberBadge {
                objectName: "checkBadge"
                visible: row.result.counted
                size: 34
                number: row.alignment ? row.alignment.root : 0
                color: HudTheme.bandColor(row.alignment ? row.alignment.band : Band.Neutral)
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 2

            HudText {
                objectName: "checkItem"
                width: parent.width
                text: row.modelData
                color: HudTheme.text
                font.pixelSize: 14
                font.weight: Font.Bold
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            }
            HudText {
                objectName: "checkTotal"
                width: parent.width
                text: row.result.counted
                      ? qsTr("Total") + " " + row.alignment.total + " → " + row.alignment.root + " · " + qsTr(row.alignment.verdict)
                      : qsTr("No letters or digits to count.")
                color: HudTheme.muted
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Repeater {
                model: row.result.notes

                Row {
                    required property var modelData

                    width: parent.width
                    spacing: 6

                    Icon {
                        size: 16
                        name: modelData.good ? "check_circle" : "cancel"
                        color: modelData.good ? HudTheme.good : HudTheme.mixed
                    }
                    HudText {
                        objectName: "checkNote"
                        width: parent.width - 22
                        wrapMode: Text.Wrap
                        text: qsTr(modelData.text).replace("{n}", row.alignment ? row.alignment.root : "")
                        color: HudTheme.text
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
