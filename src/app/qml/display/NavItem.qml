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
    /// The label wraps under the icon (the side strip); otherwise it keeps to its line.
    property bool wrapLabel: false
    /// A selected one-line label may spread over the room of neighbours that show no label.
    property bool spreadSelected: true
    readonly property color tint: selected ? HudTheme.primary : HudTheme.muted
    // The room beside this entry in its bar, which a selected one-line label may take.
    readonly property real roomLeft: x
    readonly property real roomRight: parent ? parent.width - x - width : 0

    signal clicked

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTab
    Accessible.name: item.label
    Accessible.selected: item.selected
    Accessible.onPressAction: item.clicked()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            item.clicked()
            event.accepted = true
        }
    }
    implicitHeight: wrapLabel ? Math.max(60, navLabel.y + navLabel.implicitHeight + 8) : 60

    Rectangle {
        id: indicator

        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        // Narrower than its slot, so the first and last highlights stay whole in the bar.
        width: Math.min(56, item.width - 6)
        height: 30
        radius: 15
        color: item.selected ? HudTheme.alpha(HudTheme.primary, item.indicatorOpacity)
                             : (mouse.containsMouse ? HudTheme.alpha(HudTheme.primary, 0.08) : "transparent")
        border.width: item.activeFocus ? 2 : 0
        border.color: HudTheme.accent
    }
    Icon {
        anchors.centerIn: indicator
        name: item.iconName
        size: 22
        color: item.tint
    }
    HudText {
        id: navLabel

        // The selected label is shown whole: on one line over its label-less neighbours' room,
        // kept inside the bar, or wrapped in its slot; the others wrap to two lines and may be
        // cut, as selecting one shows it whole.
        readonly property real oneLine: Math.ceil(natural.implicitWidth) + 2
        readonly property bool whole: item.wrapLabel || item.selected
        readonly property bool spread: item.selected && item.spreadSelected && !item.wrapLabel

        objectName: "navLabel"
        y: indicator.y + indicator.height + 3
        width: item.wrapLabel ? item.width - 8 : (spread ? Math.max(oneLine, item.width - 4) : item.width - 4)
        x: spread ? Math.max(-item.roomLeft, Math.min((item.width - width) / 2, item.width + item.roomRight - width))
                  : (item.width - width) / 2
        visible: item.labelVisible
        text: item.label
        color: item.tint
        font.pixelSize: item.labelSize
        font.weight: item.selected ? Font.ExtraBold : Font.Normal
        horizontalAlignment: Text.AlignHCenter
        wrapMode: spread ? Text.NoWrap : Text.Wrap
        maximumLineCount: whole ? 99 : 2
        lineHeight: item.wrapLabel ? 1 : 0.85
        elide: whole ? Text.ElideNone : Text.ElideRight
        elideAllowed: !whole

        // Measured as laid out: a shaped script's line can be wider than its font metrics say.
        // Only a label that may spread needs it.
        HudText {
            id: natural

            visible: false
            text: item.spreadSelected && !item.wrapLabel ? item.label : ""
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
