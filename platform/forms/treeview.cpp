/*
 * Keeps the model side of a tree control: nodes owned through their parent's child list or the
 * root list, plus a flat pre-order list built from them on demand. Adding or clearing nodes marks
 * that list stale, and the next count or absolute-index lookup walks the tree again. Node and
 * selection changes are reported through the view's Changed, with a property name that tells
 * observers what to refresh. Calls made by code change state and notify; the User... methods first
 * check that a user could act, and also fire the handlers.
 */
#include "platform/forms/controls.h"
#include "platform/runtime/exceptions.h"

namespace forms {

// ---- TreeNode ----

TreeNode::~TreeNode() = default;

// An equal value returns early, so observers hear only real changes. "Node" lets the Qt binding
// update items in place, while "Nodes" makes it rebuild them.
void TreeNode::SetText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  tree_->NodeChanged("Node");
}

// No range check here: TreeImage gives an empty icon for an index it has no picture for.
void TreeNode::SetImageIndex(int v) {
  if (v == image_index_) return;
  image_index_ = v;
  tree_->NodeChanged("Node");
}

void TreeNode::SetSelectedIndex(int v) {
  if (v == selected_index_) return;
  selected_index_ = v;
  tree_->NodeChanged("Node");
}

TreeNode* TreeNode::Item(int i) const {
  if (i < 0 || i >= Count())
    throw rt::EInvalidOperation("Tree node index out of bounds (" + std::to_string(i) + ")");
  return children_[static_cast<size_t>(i)].get();
}

int TreeNode::AbsoluteIndex() const {
  // The stored index is right only while the flat list is valid, so refresh it before reading.
  tree_->Items().Rebuild();
  return absolute_index_;
}

// Counts ancestors: a root is level 0, its child level 1.
int TreeNode::Level() const {
  int n = 0;
  for (TreeNode* p = parent_; p; p = p->parent_) ++n;
  return n;
}

int TreeNode::Index() const {
  const auto& siblings = parent_ ? parent_->children_ : tree_->Items().roots_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

// A leaf never becomes expanded. With recurse, children are visited even if this node was already
// open, and the parent's event comes before theirs.
void TreeNode::Expand(bool recurse) {
  if (!expanded_ && HasChildren()) {
    expanded_ = true;
    tree_->NodeChanged("Expanded");
    TreeView* tree = tree_;
    tree->Fire(tree->OnExpanded, *tree, *this);
  }
  if (recurse)
    for (auto& c : children_) c->Expand(true);
}

// The reverse order of Expand: the deepest nodes collapse and fire first, this node last.
void TreeNode::Collapse(bool recurse) {
  if (recurse)
    for (auto& c : children_) c->Collapse(true);
  if (expanded_) {
    expanded_ = false;
    tree_->NodeChanged("Expanded");
    TreeView* tree = tree_;
    tree->Fire(tree->OnCollapsed, *tree, *this);
  }
}

bool TreeNode::Selected() const { return tree_->Selected() == this; }

// ---- TreeNodes ----

void TreeNodes::Invalidate() { flat_valid_ = false; }

void TreeNodes::Rebuild() const {
  if (flat_valid_) return;
  flat_.clear();
  // Pre-order walk without recursion (trees can be deep).
  std::vector<const TreeNode*> stack;
  // Pushed in reverse so the first root is popped first. Roots A (children B, C) and D give A=0,
  // B=1, C=2, D=3.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const TreeNode* n = stack.back();
    stack.pop_back();
    n->absolute_index_ = static_cast<int>(flat_.size());
    flat_.push_back(const_cast<TreeNode*>(n));
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
  }
  flat_valid_ = true;
}

int TreeNodes::Count() const {
  Rebuild();
  return static_cast<int>(flat_.size());
}

TreeNode* TreeNodes::operator[](int i) const {
  Rebuild();
  if (i < 0 || i >= static_cast<int>(flat_.size()))
    throw rt::EInvalidOperation("Tree node index out of bounds (" + std::to_string(i) + ")");
  return flat_[static_cast<size_t>(i)];
}

TreeNode* TreeNodes::GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }

// The new node goes to the end of the sibling's list, not right after the sibling; a null sibling
// adds a root.
TreeNode* TreeNodes::Add(TreeNode* sibling, const std::string& text) {
  return AddChild(sibling ? sibling->parent_ : nullptr, text);
}

TreeNode* TreeNodes::AddChild(TreeNode* parent, const std::string& text) {
  auto& list = parent ? parent->children_ : roots_;
  list.push_back(std::unique_ptr<TreeNode>(new TreeNode(tree_, parent, text)));
  Invalidate();
  tree_->NodeChanged("Nodes");
  return list.back().get();
}

void TreeNodes::Clear() {
  if (roots_.empty()) return;
  // Drop the selection while the nodes still exist, so selected_ never points to a destroyed node.
  tree_->NodeRemoved(nullptr);
  roots_.clear();
  Invalidate();
  tree_->NodeChanged("Nodes");
}

// ---- TreeView ----

TreeView::TreeView(Control* parent, std::string name)
    : Control(parent, std::move(name)), items_(this) {}

TreeView::~TreeView() = default;

void TreeView::NodeChanged(std::string_view property) { Changed(property); }

void TreeView::NodeRemoved(TreeNode*) {
  // Only Clear removes nodes: nothing stays selected.
  if (selected_) {
    selected_ = nullptr;
    Changed("Selected");
  }
}

// Selection by code: null clears it, and neither OnChange nor OnClick fires.
void TreeView::SetSelected(TreeNode* node) {
  if (node && node->tree_ != this) throw rt::EInvalidOperation("The node belongs to another tree");
  if (node == selected_) return;
  selected_ = node;
  Changed("Selected");
}

void TreeView::UserSelectNode(TreeNode* node) {
  RequireUserAction("select a node of");
  if (!node || node->tree_ != this) throw rt::EInvalidOperation(Name() + " has no such node");
  UserFocus();
  // Set before the handlers run, so they read the new node from Selected(). Choosing the node
  // already selected still fires both.
  selected_ = node;
  Changed("Selected");
  Fire(OnChange, *this, *node);
  Fire(OnClick, *this);
}

void TreeView::UserSelectNode(int absolute_index) {
  RequireUserAction("select a node of");
  if (absolute_index < 0 || absolute_index >= items_.Count())
    throw rt::EInvalidOperation(Name() + " has no node #" + std::to_string(absolute_index));
  UserSelectNode(items_[absolute_index]);
}

void TreeView::UserSelectNode(const std::string& text) {
  // With duplicate texts, the first match in pre-order is chosen.
  TreeNode* n = FindNode(text);
  RequireUserAction("select a node of");
  if (!n) throw rt::EInvalidOperation(Name() + " has no node \"" + text + "\"");
  UserSelectNode(n);
}

void TreeView::UserExpand(TreeNode* node) {
  RequireUserAction("expand a node of");
  if (!node || node->tree_ != this) throw rt::EInvalidOperation(Name() + " has no such node");
  // On a leaf or an open node this changes nothing and fires nothing.
  node->Expand();
}

void TreeView::UserCollapse(TreeNode* node) {
  RequireUserAction("collapse a node of");
  if (!node || node->tree_ != this) throw rt::EInvalidOperation(Name() + " has no such node");
  node->Collapse();
}

void TreeView::UserDblClick() {
  RequireUserAction("double-click");
  UserFocus();
  Fire(OnDblClick, *this);
}

void TreeView::UserKeyPress(char32_t key) {
  RequireUserAction("press a key in");
  UserFocus();
  Fire(OnKeyPress, *this, key);
}

// Exact, case-sensitive match over all nodes, including those under collapsed parents.
TreeNode* TreeView::FindNode(std::string_view text) const {
  for (int i = 0; i < items_.Count(); ++i)
    if (items_[i]->Text() == text) return items_[i];
  return nullptr;
}

}  // namespace forms
