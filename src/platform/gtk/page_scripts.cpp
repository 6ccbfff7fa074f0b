/*
 * Holds the JavaScript injected into each page. The bridge script defines window.__merovant once
 * per page; the dialog and link-click scripts look it up and do nothing without it, so the bridge
 * must run before them. Calls leave through the "merovant" message handler with an id made of a
 * per-load random mark and a counter. The shell answers later through __answer(id, text) and
 * pushes events through __emit(target, payload).
 */
#include "platform/gtk/page_scripts.h"

namespace merovant::platform::gtk {

// invoke copies its arguments through JSON, so values JSON cannot hold are dropped or rejected
// before posting. An answer for an id that is not waiting, including one from an earlier load, is
// ignored. __answer rejects on unparseable text or an object with err, and otherwise resolves with
// ok or null. __emit sends a numeric target to one channel and a string to every listener of that
// event, logging handler exceptions so one cannot stop the rest.
std::string_view const bridge_page_script = R"js((() => {
  if (window.__merovant) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const port = handlers && handlers.merovant;
  const listeners = new Map();
  const channels = new Map();
  // Calls waiting for their answer, by a mark that is new with every page load, so an answer
  // meant for the page before a reload settles nothing here.
  const waiting = new Map();
  const pageMark = Array.from(crypto.getRandomValues(new Uint32Array(2)), (n) => n.toString(36)).join("");
  let nextChannel = 1;
  let nextCall = 1;
  const invoke = (name, args) => {
    if (!port) return Promise.reject("Die Verbindung zum Programm fehlt.");
    let message;
    try {
      message = { id: pageMark + ":" + nextCall++, name: String(name), args: args === undefined ? {} : JSON.parse(JSON.stringify(args)) };
    } catch (error) {
      return Promise.reject(String(error));
    }
    return new Promise((resolve, reject) => {
      waiting.set(message.id, { resolve, reject });
      // The message's own reply only acknowledges it; the answer comes through __answer.
      port.postMessage(message).catch((error) => {
        waiting.delete(message.id);
        reject(String(error && error.message ? error.message : error));
      });
    });
  };
  const api = {
    invoke,
    listen(event, handler) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(handler);
      return () => set.delete(handler);
    },
    channel(handler) {
      const id = nextChannel++;
      channels.set(id, handler);
      return id;
    },
  };
  Object.defineProperty(api, "__answer", {
    value(id, text) {
      const call = waiting.get(id);
      if (!call) return;
      waiting.delete(id);
      let answer;
      try {
        answer = JSON.parse(text);
      } catch (error) {
        call.reject(String(error));
        return;
      }
      if (answer && typeof answer === "object" && "err" in answer) call.reject(answer.err);
      else call.resolve(answer && answer.ok !== undefined ? answer.ok : null);
    },
  });
  Object.defineProperty(api, "__emit", {
    value(target, payload) {
      const run = (handler) => {
        try {
          handler(payload);
        } catch (error) {
          console.error(error);
        }
      };
      if (typeof target === "number") {
        const handler = channels.get(target);
        if (handler) run(handler);
        return;
      }
      for (const handler of listeners.get(target) || []) run(handler);
    },
  });
  Object.freeze(api);
  Object.defineProperty(window, "__merovant", { value: api, writable: false, configurable: false });
})();
)js";

// alert swallows any failure of the call. confirm returns a promise, not a boolean: it resolves
// true only when the chosen label is "Ok" and rejects if invoke rejects.
std::string_view const dialog_page_script = R"js((() => {
  const shell = window.__merovant;
  if (!shell) return;
  window.alert = (message) => {
    shell.invoke("plugin:dialog|message", { message: String(message === undefined ? "" : message), kind: "info", buttons: "Ok" }).catch(() => {});
  };
  window.confirm = (message) =>
    shell
      .invoke("plugin:dialog|message", { message: String(message === undefined ? "" : message), kind: "info", buttons: "OkCancel" })
      .then((label) => label === "Ok");
})();
)js";

// Clicks already prevented, not made with the primary button, or made with Meta or Alt are left to
// the page. composedPath finds anchors inside shadow trees too, and SVG anchors expose href and
// target as objects whose baseVal is read. Relative addresses resolve against the page, and
// unparseable ones or other protocols keep their default behaviour.
std::string_view const link_click_page_script = R"js((() => {
  const shell = window.__merovant;
  if (!shell) return;
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find((node) => node instanceof Element && node.localName === "a");
    if (!anchor) return;
    const address = anchor.href && typeof anchor.href === "object" ? anchor.href.baseVal : anchor.href;
    if (!address) return;
    const target = anchor.target && typeof anchor.target === "object" ? anchor.target.baseVal : anchor.target;
    if (!(target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(address, window.location.href);
    } catch {
      return;
    }
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    event.preventDefault();
    shell.invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });
})();
)js";

}
