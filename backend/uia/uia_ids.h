#pragma once
// UI Automation's numbers for what we serve and raise (control types, events, properties), as
// Microsoft's documentation gives them; no Windows header, so that what is raised for each change can
// be tested on any system.
namespace backend::uia {

enum ControlType : int {
  kButtonControl = 50000,
  kImageControl = 50006,
  kRadioButtonControl = 50013,
  kTabControl = 50018,
  kTabItemControl = 50019,
  kTextControl = 50020,
  kGroupControl = 50026,
  kWindowControl = 50032,
  kPaneControl = 50033,
};

enum EventId : int {
  kStructureChangedEvent = 20002,
  kFocusChangedEvent = 20005,
  kElementSelectedEvent = 20012,
  kSelectionInvalidatedEvent = 20013,
  kLiveRegionChangedEvent = 20024,
  kNotificationEvent = 20035,
};

enum PropertyId : int {
  kBoundingRectangleProperty = 30001,
  kNameProperty = 30005,
  kIsKeyboardFocusableProperty = 30009,
  kIsEnabledProperty = 30010,
  kHelpTextProperty = 30013,
  kIsOffscreenProperty = 30022,
  kSelectionItemIsSelectedProperty = 30079,
  kLiveSettingProperty = 30135,
  kPositionInSetProperty = 30152,
  kSizeOfSetProperty = 30153,
};

enum LiveSetting { kLiveOff = 0, kLivePolite = 1, kLiveAssertive = 2 };

enum StructureChangeType {
  kChildAdded = 0,
  kChildRemoved = 1,
  kChildrenInvalidated = 2,
  kChildrenBulkAdded = 3,
  kChildrenBulkRemoved = 4,
  kChildrenReordered = 5,
};

enum NotificationKind { kNotifyItemAdded = 0, kNotifyItemRemoved = 1, kNotifyActionCompleted = 2, kNotifyActionAborted = 3, kNotifyOther = 4 };
enum NotificationProcessing {
  kProcessImportantAll = 0,
  kProcessImportantMostRecent = 1,
  kProcessAll = 2,
  kProcessMostRecent = 3,
  kProcessCurrentThenMostRecent = 4,
};

}  // namespace backend::uia
