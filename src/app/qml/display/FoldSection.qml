import QtQuick

// A part of a tab that lies below the first screenful in a window of the usual size. It is
// made right after the tab's first frame, so that frame comes sooner.
Loader {
    required property TabBody body

    width: parent ? parent.width : 0
    active: body.drawn
}
