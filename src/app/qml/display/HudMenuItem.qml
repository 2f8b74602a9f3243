import QtQuick
import QtQuick.Controls
import Numerology

// A menu entry whose text is plain (the toolkit's own draws its text in the automatic format).
MenuItem {
    id: item

    /// The entry's width with its text on one line, measured apart so a menu sized from it does
    /// not depend on how the entry wraps.
    readonly property real naturalWidth: leftPadding + rightPadding + Math.ceil(oneLine.implicitWidth)

    HudText {
        id: oneLine

        visible: false
        text: item.text
        font: item.font
    }

    contentItem: HudText {
        text: item.text
        font: item.font
        // The menu is made as wide as its longest entry; past the window's width an entry wraps.
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: item.enabled ? HudTheme.text : HudTheme.muted
    }
}
