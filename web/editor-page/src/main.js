// The web editor page: a code editor in the element #editor, with the few
// globals the plug-in relies on: `editor.layout()` after it sets the
// element's height through `$('#editor').css(...)`, and the bound function
// CallSaveFile that takes the text to be saved.
import { EditorState } from "@codemirror/state";
import { EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection } from "@codemirror/view";
import { defaultKeymap, history, historyKeymap, indentWithTab } from "@codemirror/commands";
import { bracketMatching, indentOnInput } from "@codemirror/language";
import { oneDark } from "@codemirror/theme-one-dark";

const host = document.getElementById("editor");

// Hands the whole text to the plug-in, which writes it to the file of the
// selected tab. Without the binding (the page opened on its own) nothing happens.
function save() {
  const text = view.state.doc.toString();
  if (typeof window.CallSaveFile === "function") window.CallSaveFile(text);
  return true;
}

const view = new EditorView({
  parent: host,
  state: EditorState.create({
    doc: "",
    extensions: [
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightActiveLine(),
      drawSelection(),
      history(),
      indentOnInput(),
      bracketMatching(),
      keymap.of([{ key: "Mod-s", run: save, preventDefault: true }, indentWithTab, ...defaultKeymap, ...historyKeymap]),
      oneDark,
      EditorView.theme({ "&": { height: "100%" }, ".cm-scroller": { overflow: "auto" } }),
    ],
  }),
});

window.editor = {
  // Measures the editor again after its element changed size.
  layout() {
    view.requestMeasure();
  },
  getValue() {
    return view.state.doc.toString();
  },
  setValue(text) {
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: String(text) } });
  },
  focus() {
    view.focus();
  },
  save,
  view,
};

// The one selector form the plug-in's height script uses: $('#id').css(name, value).
window.$ = function (selector) {
  const elements = Array.from(document.querySelectorAll(selector));
  return {
    css(name, value) {
      if (value === undefined) return elements.length ? getComputedStyle(elements[0]).getPropertyValue(name) : undefined;
      for (const element of elements) element.style.setProperty(name, String(value));
      return this;
    },
  };
};

view.focus();
