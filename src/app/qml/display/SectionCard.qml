import QtQuick
import QtQuick.Layouts
import Numerology

// A titled card; its children stand below the header, one under the other.
HudPanel {
    id: card

    property string title
    property string icon
    property Component trailing
    default property alias content: body.data
    property alias spacing: body.spacing

    width: parent ? parent.width : implicitWidth
    implicitWidth: 320
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item {
                implicitWidth: 4
                implicitHeight: 18

                NeonGlow {
                    anchors.fill: parent
                    anchors.margins: -extent
                    color: HudTheme.accent
                    intensity: 0.5
                    radius: 2
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 2
                    gradient: Gradient {
                        GradientStop { position: 0; color: HudTheme.accent }
                        GradientStop { position: 1; color: HudTheme.secondary }
                    }
                }
            }
            Icon {
                name: card.icon
                size: 18
                color: HudTheme.accent
                visible: card.icon.length > 0
            }
            HudText {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: card.title.toUpperCase()
                color: HudTheme.text
                font.pixelSize: 14
                font.bold: true
                font.letterSpacing: 1.1
                wrapMode: Text.Wrap
            }
            Loader {
                sourceComponent: card.trailing
                active: card.trailing !== null
            }
        }
        Column {
            id: body

            Layout.fillWidth: true
            spacing: 8
        }
    }
}
