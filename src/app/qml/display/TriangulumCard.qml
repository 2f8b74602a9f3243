import QtQuick
import QtQuick.Layouts
import Numerology

// The triangle of a date of birth: its rows down to the apex, and what the apex says.
SectionCard {
    id: card

    property string dob
    readonly property var reading: Engine.triangulumReading(dob)
    readonly property var apexVedic: Engine.vedic(reading.triangle.apex)
    readonly property var notes: {
        const n = reading.triangle.apex
        const out = []
        if (reading.apexIsBhagyank)
            out.push(qsTr("The apex equals your Bhagyank, so the theme of {n} is doubly stressed.").replace("{n}", n))
        if (reading.apexIsMoolank && !reading.apexIsBhagyank)
            out.push(qsTr("The apex equals your Moolank, so your inner nature ({n}) is strongly emphasised.").replace("{n}", n))
        if (reading.apexMissingInGrid)
            out.push(qsTr("{n} is missing from your Lo Shu grid: a quality life keeps inviting you to develop.").replace("{n}", n))
        if (reading.recurring.length > 0)
            out.push(qsTr("Recurring through the middle rows: {list}.").replace("{list}", reading.recurring.join(", ")))
        return out
    }

    objectName: "triangulumCard"
    title: qsTr("Triangulum (numerology triangle)")
    icon: "change_history"
    spacing: 12

    HudText {
        width: parent.width
        text: qsTr("The digits of your birth date added in neighbouring pairs, row by row, down to one apex.")
        color: HudTheme.muted
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    Column {
        id: drawing

        readonly property real pitch: Math.max(26, Math.min(46, (width - 8) / 8))

        objectName: "triangleDrawing"
        width: parent.width
        spacing: 4

        Repeater {
            model: card.reading.triangle.rows

            Row {
                id: triRow

                required property int index
                required property var modelData

                anchors.horizontalCenter: parent.horizontalCenter

                Repeater {
                    model: triRow.modelData

                    Item {
                        id: triCell

                        required property int modelData
                        readonly property bool first: triRow.index === 0
                        readonly property bool apex: triRow.index === card.reading.triangle.rows.length - 1

                        width: drawing.pitch
                        height: drawing.pitch * 0.72

                        NeonGlow {
                            visible: triCell.apex
                            anchors.fill: box
                            anchors.margins: -extent
                            color: HudTheme.accent
                            intensity: 0.6
                            radius: 8
                        }
                        Rectangle {
                            id: box

                            anchors.fill: parent
                            anchors.leftMargin: 2
                            anchors.rightMargin: 2
                            radius: 8
                            color: triCell.apex ? HudTheme.accent
                                                : (triCell.first ? HudTheme.alpha(HudTheme.accent, 0.28) : HudTheme.raised)

                            HudText {
                                anchors.centerIn: parent
                                text: triCell.modelData
                                color: triCell.apex ? "white" : HudTheme.text
                                font.pixelSize: Math.max(11, drawing.pitch * 0.38)
                                font.weight: Font.ExtraBold
                            }
                        }
                    }
                }
            }
        }
    }
    KV {
        objectName: "apexRow"
        label: qsTr("Apex")
        value: card.reading.triangle.apex + "  ·  " + (card.apexVedic ? qsTr(card.apexVedic.planet) : "")
        strong: true
    }
    Repeater {
        model: card.notes

        RowLayout {
            required property string modelData

            objectName: "triangleNote"
            width: parent.width
            spacing: 6

            Icon {
                name: "chevron_right"
                size: 16
                color: HudTheme.accent
                Layout.alignment: Qt.AlignTop
            }
            HudText {
                objectName: "noteText"
                Layout.fillWidth: true
                text: modelData
                color: HudTheme.text
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
    HudText {
        width: parent.width
        text: qsTr("Use it to confirm the core numbers and the Lo Shu grid, never as a stand-alone prediction.")
        color: HudTheme.muted
        font.pixelSize: 12
        font.italic: true
        wrapMode: Text.Wrap
    }
}
