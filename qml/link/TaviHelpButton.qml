import QtQuick
import QtQuick.Controls
import Numerology

// The life-buoy button of the app bar; opens the help page.
ToolButton {
    id: button

    signal openHelp

    objectName: "helpButton"
    implicitWidth: 40
    implicitHeight: 40
    contentItem: Text {
        text: "🛟"
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    ToolTip.visible: hovered
    ToolTip.text: qsTranslate("rt", "Help & support")
    ToolTip.delay: 500
    onClicked: openHelp()
}
