import QtQuick

// A wrapping row of equally wide items, centred in its parent.
Item {
    id: box

    property real itemWidth: 80
    property real spacing: 10
    property real rowSpacing: 10
    property int count: flow.children.length
    default property alias content: flow.data
    readonly property int perRow: Math.max(1, Math.floor((width + spacing) / (itemWidth + spacing)))

    width: parent ? parent.width : 300
    implicitHeight: flow.implicitHeight

    Flow {
        id: flow

        width: Math.min(box.count, box.perRow) * (box.itemWidth + box.spacing) - box.spacing
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: box.spacing
    }
}
