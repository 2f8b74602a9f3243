import QtQuick
import QtQuick.Layouts
import Numerology

// A compact list row: a leading item, a title and one or two lines below it.
Item {
    id: row

    property Component leading
    property string title
    property string subtitle
    property string subtitle2
    property bool titleBold: true

    width: parent ? parent.width : 300
    implicitHeight: Math.max(layout.implicitHeight, 36) + 12

    RowLayout {
        id: layout

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Loader {
            sourceComponent: row.leading
            active: row.leading !== null
            Layout.alignment: Qt.AlignTop
        }
        Column {
            Layout.fillWidth: true
            spacing: 2

            HudText {
                width: parent.width
                text: row.title
                color: HudTheme.text
                font.pixelSize: 14
                font.weight: row.titleBold ? Font.DemiBold : Font.Normal
                wrapMode: Text.Wrap
            }
            HudText {
                width: parent.width
                visible: text.length > 0
                text: row.subtitle
                color: HudTheme.muted
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            HudText {
                width: parent.width
                visible: text.length > 0
                text: row.subtitle2
                color: HudTheme.muted
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }
}
