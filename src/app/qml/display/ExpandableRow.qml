import QtQuick
import QtQuick.Layouts
import Numerology

// A row that opens to show more below it when tapped; starts closed.
Column {
    id: row

    property Component leading
    property Component titleExtra
    property string title
    property string subtitle
    property bool expanded: false
    /// The room beside the leading item and the chevron, for a title extra that wraps in it.
    readonly property real titleWidth: titleFlow.width
    default property alias details: detailColumn.data

    width: parent ? parent.width : 300
    spacing: 0

    Item {
        width: parent.width
        implicitHeight: Math.max(head.implicitHeight, 40) + 12

        MouseArea {
            objectName: "expandToggle"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.expanded = !row.expanded
        }
        RowLayout {
            id: head

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            Loader {
                sourceComponent: row.leading
                active: row.leading !== null
            }
            Column {
                Layout.fillWidth: true
                spacing: 2

                Flow {
                    id: titleFlow

                    width: parent.width
                    spacing: 6

                    // A long title wraps beside the chevron instead of running under it.
                    HudText {
                        width: Math.min(implicitWidth, parent.width)
                        wrapMode: Text.Wrap
                        text: row.title
                        color: HudTheme.text
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Loader {
                        sourceComponent: row.titleExtra
                        active: row.titleExtra !== null
                    }
                }
                HudText {
                    width: parent.width
                    visible: text.length > 0
                    text: row.subtitle
                    color: HudTheme.muted
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
            Icon {
                name: row.expanded ? "expand_less" : "expand_more"
                color: HudTheme.muted
            }
        }
    }
    Column {
        id: detailColumn

        visible: row.expanded
        x: 16
        width: parent.width - 16
        spacing: 6
        bottomPadding: 8
    }
}
