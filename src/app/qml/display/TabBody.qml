import QtQuick
import QtQuick.Controls
import Numerology

// The body of a tab: a scrolling column at most 760 wide, the person bar first.
Flickable {
    id: body

    default property alias content: extra.data
    property bool showPersonBar: true
    /// True once the tab has been drawn; parts below the fold wait for it.
    property bool drawn: false

    function markDrawn() {
        drawn = true
    }

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    // A frame that shows this body is under way: what waits for it comes right after.
    Connections {
        target: body.drawn ? null : body.Window.window
        function onAfterAnimating() {
            Qt.callLater(body.markDrawn)
        }
    }

    Column {
        id: column

        width: Math.min(760, body.width - 24)
        x: (body.width - width) / 2
        y: 16
        spacing: 14

        PersonBar {
            visible: body.showPersonBar
            width: parent.width
        }
        Column {
            id: extra

            width: parent.width
            spacing: 14
        }
    }
}
