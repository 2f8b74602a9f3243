import QtQuick
import Numerology

// One navigation entry: icon over label, highlighted when selected.
Item {
    id: item

    property string iconName
    property string label
    property bool selected
    property bool labelVisible: true
    property real labelSize: 11
    property real indicatorOpacity: 0.18
    readonly property color tint: selected ? HudTheme.primary : HudTheme.muted

    signal clicked

    implicitHeight: 60

    Rectangle {
        id: indicator

        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        width: 56
        height: 30
        radius: 15
        color: item.selected ? HudTheme.alpha(HudTheme.primary, item.indicatorOpacity)
                             : (mouse.containsMouse ? HudTheme.alpha(HudTheme.primary, 0.08) : "transparent")
    }
    Icon {
        anchors.centerIn: indicator
        name: item.iconName
        size: 22
        color: item.tint
    }
    HudText {
        objectName: "navLabel"
        anchors.top: indicator.bottom
        anchors.topMargin: 3
        anchors.horizontalCenter: parent.horizontalCenter
        // The selected label may run wider than its slot rather than be cut; its natural width
        // is measured apart, as the label's own would change with the width it is given.
        width: item.selected ? Math.max(natural.advanceWidth, parent.width - 4) : parent.width - 4
        visible: item.labelVisible
        text: item.label
        color: item.tint
        font.pixelSize: item.labelSize
        font.weight: item.selected ? Font.ExtraBold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        elide: item.selected ? Text.ElideNone : Text.ElideRight

        TextMetrics {
            id: natural

            text: item.label
            font.pixelSize: item.labelSize
            font.weight: item.selected ? Font.ExtraBold : Font.Normal
        }
    }
    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: item.clicked()
    }
}
