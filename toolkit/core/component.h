#pragma once
// The root of everything a window description can create: a named thing with an owner that
// releases it. Each class lists the properties the reader may set on it (see properties.h).
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

class PropertyTable;

// A class's own property table, chained to its base's (ClassProperties, defined in its .cpp), which
// Properties() gives for objects of the class. Written once in the class body, as below.
#define TK_PROPERTY_TABLE                                                               \
 public:                                                                                \
  static const ::tk::PropertyTable& ClassProperties();                                  \
  const ::tk::PropertyTable& Properties() const override { return ClassProperties(); }

// A component class's identity, written once in its class body: the name window descriptions and the
// class registry know it by, and its property table.
#define TK_COMPONENT_CLASS(Name)                                                        \
  TK_PROPERTY_TABLE                                                                     \
  static constexpr std::string_view kClassName = #Name;                                 \
  std::string_view ClassName() const override { return kClassName; }

class TComponent {
 public:
  TComponent() = default;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  virtual ~TComponent();

  virtual std::string_view ClassName() const = 0;
  // The properties a window description may set on this class, its ancestors' included.
  virtual const PropertyTable& Properties() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TComponent* Owner() const { return owner_; }

  // Takes ownership; owned components are released in reverse order of insertion.
  TComponent* InsertComponent(std::unique_ptr<TComponent> component);
  TComponent* FindComponent(std::string_view name) const;
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }

  // While a window description is read, what depends on several properties (a label's size on its
  // font and its text) is settled once, when the whole description has been read, not after each.
  // So is what refers to other values (a notebook's page by name): Loaded throws PropertyError
  // when the reference names nothing.
  bool Loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  void EndLoading() {
    loading_ = false;
    Loaded();
  }

 protected:
  virtual void Loaded() {}

  // Derived classes whose destructors own state the components refer to call this first.
  void DestroyComponents();

 private:
  std::string name_;
  TComponent* owner_ = nullptr;
  bool loading_ = false;
  std::vector<std::unique_ptr<TComponent>> components_;
};

using TNotifyEvent = std::function<void(TComponent* sender)>;

// A property whose value turned out wrong once the whole description was read; the reader names the
// place where that property was given.
class PropertyError : public std::invalid_argument {
 public:
  PropertyError(std::string property, const std::string& message)
      : std::invalid_argument(message), property_(std::move(property)) {}
  const std::string& Property() const { return property_; }

 private:
  std::string property_;
};

}  // namespace tk
