import QtQuick
import Numerology

// A tooltip made the first time it is to be shown: a start makes none of the window's tips.
Loader {
    id: lazy

    property bool shown: false
    property string text
    property int delay: 500
    property string tipName

    // The tip hangs from this, which covers the control it explains.
    anchors.fill: parent
    active: false
    onShownChanged: if (shown) active = true
    sourceComponent: HudToolTip {
        objectName: lazy.tipName
        visible: lazy.shown
        delay: lazy.delay
        text: lazy.text
    }
}
