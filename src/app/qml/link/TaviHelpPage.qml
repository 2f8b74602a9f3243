import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// The help page over the whole window: ask a question, search the topics, contact support.
// Everything the service sends is shown as plain text.
Popup {
    id: page

    function show() {
        Help.open()
        question.text = ""
        search.text = ""
        open()
    }

    objectName: "helpPage"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: Help.close()
    background: Rectangle { color: HudTheme.background }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: HudTheme.bar

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 6
                spacing: 6

                IconButton {
                    objectName: "helpBack"
                    iconName: "chevron_left"
                    tip: qsTr("Close")
                    onClicked: page.close()
                }
                HudText {
                    Layout.fillWidth: true
                    text: "🛟 " + qsTranslate("rt", "Help & support")
                    color: HudTheme.text
                    font.pixelSize: 19
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: HudTheme.alpha(HudTheme.primary, 0.35)
            }
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: column.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column

                width: Math.min(760, page.width - 24)
                x: (page.width - width) / 2
                y: 16
                spacing: 14

                SectionCard {
                    objectName: "askCard"
                    title: qsTranslate("rt", "Ask a question about this app")
                    icon: "help_outline"
                    spacing: 10

                    RowLayout {
                        width: parent.width
                        spacing: 8

                        HudTextField {
                            id: question

                            objectName: "questionField"
                            Layout.fillWidth: true
                            hint: qsTranslate("rt", "Ask a question about this app")
                            // The card's title above says the same in full.
                            hintElideAllowed: true
                            onAccepted: if (!Help.asking) Help.ask(text), text = ""
                        }
                        HudButton {
                            objectName: "askButton"
                            enabled: !Help.asking
                            text: Help.asking ? "…" : qsTranslate("rt", "Ask")
                            onClicked: {
                                Help.ask(question.text)
                                question.text = ""
                            }
                        }
                    }
                    Repeater {
                        model: Help.chats

                        Column {
                            id: chat

                            required property var modelData

                            objectName: "chat"
                            width: parent.width
                            spacing: 4

                            HudText {
                                width: parent.width
                                text: "❓ " + chat.modelData.question
                                color: HudTheme.text
                                font.pixelSize: 14
                                font.bold: true
                                wrapMode: Text.Wrap
                            }
                            HudText {
                                objectName: "answer"
                                width: parent.width
                                visible: chat.modelData.answer !== null
                                text: chat.modelData.answer || ""
                                color: HudTheme.text
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                            Flow {
                                width: parent.width
                                spacing: 6

                                Repeater {
                                    model: chat.modelData.sources

                                    Pill {
                                        required property var modelData

                                        objectName: "sourceChip"
                                        text: "📖 " + (modelData.title || "")
                                        outlined: true

                                        MouseArea {
                                            anchors.fill: parent
                                            cursorShape: Qt.PointingHandCursor
                                            onClicked: {
                                                search.text = ""
                                                Help.openTopic(parent.modelData.id || "")
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                HudText {
                    objectName: "offlineLine"
                    visible: Help.offline
                    width: parent.width
                    text: qsTranslate("rt", "No internet — showing the help saved on this device.")
                    color: HudTheme.bad
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    width: parent.width
                    spacing: 8

                    Icon { name: "search"; color: HudTheme.muted }
                    HudTextField {
                        id: search

                        objectName: "helpSearch"
                        Layout.fillWidth: true
                        hint: qsTranslate("rt", "Search help")
                        onTextChanged: Help.query = text
                    }
                }
                Repeater {
                    model: Help.topics

                    HudPanel {
                        id: card

                        required property var modelData
                        property bool expanded: (modelData.id || "") === Help.openedId && Help.openedId.length > 0

                        objectName: "topic_" + (modelData.id || "")
                        width: column.width
                        implicitHeight: topicColumn.implicitHeight + 28

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: card.expanded = !card.expanded
                        }
                        Column {
                            id: topicColumn

                            x: 14
                            y: 14
                            width: parent.width - 28
                            spacing: 6

                            HudText {
                                width: parent.width
                                text: (card.modelData.icon || "📘") + "  " + (card.modelData.title || "")
                                color: HudTheme.text
                                font.pixelSize: 15
                                font.bold: true
                                wrapMode: Text.Wrap
                            }
                            HudText {
                                width: parent.width
                                visible: text.length > 0
                                text: card.modelData.summary || ""
                                color: HudTheme.muted
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                                // Two lines while closed; opening the topic shows all of it.
                                maximumLineCount: card.expanded ? 1000 : 2
                                elide: Text.ElideRight
                                elideAllowed: true
                            }
                            Column {
                                objectName: "topicDetails"
                                visible: card.expanded
                                width: parent.width
                                spacing: 6

                                HudText {
                                    width: parent.width
                                    visible: text.length > 0
                                    text: card.modelData.purpose || ""
                                    color: HudTheme.text
                                    font.pixelSize: 13
                                    wrapMode: Text.Wrap
                                }
                                Repeater {
                                    model: [
                                        { key: "steps", title: qsTranslate("rt", "Steps"), numbered: true },
                                        { key: "flow", title: qsTranslate("rt", "How it works"), numbered: false },
                                        { key: "tips", title: qsTranslate("rt", "Tips"), numbered: false }
                                    ]

                                    Column {
                                        id: list

                                        required property var modelData
                                        readonly property var items: Array.isArray(card.modelData[modelData.key])
                                                                     ? card.modelData[modelData.key] : []

                                        visible: items.length > 0
                                        width: parent.width
                                        spacing: 3

                                        HudText {
                                            width: parent.width
                                            wrapMode: Text.Wrap
                                            text: list.modelData.title
                                            color: HudTheme.accent
                                            font.pixelSize: 13
                                            font.bold: true
                                        }
                                        Repeater {
                                            model: list.items

                                            HudText {
                                                required property int index
                                                required property var modelData

                                                width: list.width
                                                text: (list.modelData.numbered ? (index + 1) + ". " : "• ") + modelData
                                                color: HudTheme.text
                                                font.pixelSize: 13
                                                wrapMode: Text.Wrap
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 10

                    HudButton {
                        objectName: "contactButton"
                        width: Math.min(implicitWidth, parent.width)
                        outlined: true
                        text: "🎫 " + qsTranslate("rt", "Contact support")
                        onClicked: contactDialog.open()
                    }
                    HudButton {
                        objectName: "helpCenterButton"
                        width: Math.min(implicitWidth, parent.width)
                        outlined: true
                        text: "📚 " + qsTranslate("rt", "Open the full Help Center")
                        onClicked: Qt.openUrlExternally(Help.helpCenterUrl)
                    }
                }
            }
        }
    }

    HudDialog {
        id: contactDialog

        objectName: "contactDialog"
        title: qsTranslate("rt", "Contact support")
        modal: true
        anchors.centerIn: Overlay.overlay
        width: Math.max(280, Math.min(480, page.width - 32))
        onOpened: {
            contactName.text = ""
            contactWay.text = ""
            contactMessage.text = ""
        }
        background: Rectangle {
            radius: HudTheme.radiusDialog
            color: HudTheme.surface
            border.color: HudTheme.alpha(HudTheme.primary, 0.35)
        }
        contentItem: Column {
            spacing: 8

            HudTextField {
                id: contactName

                objectName: "contactName"
                width: parent.width
                hint: qsTranslate("rt", "Your name")
            }
            HudTextField {
                id: contactWay

                objectName: "contactWay"
                width: parent.width
                hint: qsTranslate("rt", "Phone or email")
            }
            ScrollView {
                width: parent.width
                height: Math.max(3, Math.min(6, contactMessage.lineCount)) * 22 + 24

                HudTextArea {
                    id: contactMessage

                    objectName: "contactMessage"
                    hint: qsTranslate("rt", "Your message")
                    wrapMode: TextEdit.Wrap
                }
            }
        }
        footer: DialogButtonBox {
            HudButton {
                objectName: "contactCancel"
                flat: true
                text: qsTranslate("rt", "Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            HudButton {
                objectName: "contactSend"
                flat: true
                text: qsTranslate("rt", "Send")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: if (page.opened) Help.contact(contactName.text, contactWay.text, contactMessage.text)
    }
}
