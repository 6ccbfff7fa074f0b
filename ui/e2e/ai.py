#!/usr/bin/env python3
"""The page's AI calls as a user meets them, against a loopback stand-in for the AI relay
that this script starts: the endpoint and its token are stored as the settings block stores
them, so every request goes through the shell's relay `ai_post` to the stand-in.

- Onboarding: a pasted CV fills the profile ("it" becomes "Italien"); the stand-in sees the
  bearer token, no x-api-key, the body keys in order and the forced tool "profil" with its
  strict schema and 1000 tokens; the profile call is not counted.
- Documents: the clean-up of a stored .txt, refused with 400 while it carries tools, then
  answered with fenced JSON: two requests, the second without tools, both on the small model
  with 8000 tokens; "✓ Übernehmen & speichern" stores the clean text; one call counted.
- Salary: 401 gives the key hint after a single request, 403 does not; an answer is shown
  as text with its line breaks. Screenshots at 800 × 600 and 1280 × 900 land in the artefacts."""
import json

from harness import Desktop, check, run, wait_for
from page_support import (AiStandIn, body_text, button, click, literal, painted, reload, resize, text_answer,
                          tool_answer, type_into, wait_for_text)

TOKEN = "tok-e2e-4711"
CV_TEXT = (
    "Anna Muster\nBahnhofstrasse 1, 8000 Zürich\nTel. 079 123 45 67 · anna.muster@example.ch\n"
    "Nationalität: Italien\n\nBERUFSERFAHRUNG\n01.2018–heute Chauffeuse C/CE, Transporte AG, Zürich"
)
PROFILE_ANSWER = {
    "vorname": "Anna", "nachname": "Muster", "adresse": "Bahnhofstrasse 1", "plzort": "8000 Zürich",
    "telefon": "079 123 45 67", "email": "anna.muster@example.ch", "geburtsdatum": "", "nationalitaet": "it",
    "aufenthaltsstatus": "", "linkedin": "", "zivilstand": "", "kinder": "",
}
RAW_CERTIFICATE = "Arbeitszeugnis\nFrau Anna Muster war vom 1.1.2018 bis 31.12.2023 bei uns tätig.\nSie erledigte ihre Aufgaben stets zu unserer vollsten Zufriedenhiet."
CLEAN_CERTIFICATE = "Arbeitszeugnis\n\nFrau Anna Muster war vom 1.1.2018 bis 31.12.2023 bei uns tätig.\nSie erledigte ihre Aufgaben stets zu unserer vollsten Zufriedenheit."
SALARY_TEXT = "Jahreslohn brutto: CHF 62 000 – 72 000\nMonatslohn (12×): CHF 5 200 – 6 000\nMonatslohn (13×): CHF 4 800 – 5 500"


def stored(page, key):
    return page.run("return localStorage.getItem(arguments[0])", key)


def counter(page):
    return stored(page, "merovant_ki_calls") or "0"


def check_relay_request(request, what):
    headers = request["headers"]
    check(headers.get("authorization") == f"Bearer {TOKEN}", f"{what}: the stand-in saw the bearer token")
    check("x-api-key" not in headers and "anthropic-version" not in headers, f"{what}: no API key headers go to an endpoint")
    check(headers.get("content-type") == "application/json", f"{what}: the body is JSON")
    check(request["path"] == "/ki/v1/messages", f"{what}: posted to the stored endpoint ({request['path']})")


def strict(schema):
    """True when every object level requires all its properties and allows no other."""
    if schema.get("type") == "array":
        return strict(schema["items"])
    if schema.get("type") != "object":
        return True
    properties = schema["properties"]
    return (schema.get("additionalProperties") is False and schema.get("required") == list(properties)
            and all(strict(inner) for inner in properties.values()))


def onboarding(page, stand_in):
    type_into(page, "//input[@aria-label='Dein Vorname']", "Anna")
    click(page, button("Weiter →"))
    check(bool(wait_for(lambda: page.run("return document.querySelector('[role=dialog][data-step]')?.dataset.step") == "cv", 30)),
          "the onboarding asks for the CV")
    type_into(page, "//textarea[@id='onboarding-cv']", CV_TEXT)
    stand_in.script((200, tool_answer("profil", PROFILE_ANSWER, {"input_tokens": 900, "output_tokens": 120})))
    click(page, button("✨ Angaben automatisch übernehmen →"))
    check(bool(wait_for(lambda: page.run("return document.querySelector('[role=dialog][data-step]')?.dataset.step") == "foto", 60)),
          "the onboarding goes on to the photo step")
    page.screenshot("onboarding-photo-step")

    profile = json.loads(stored(page, "merovant_profil") or "{}")
    check(profile.get("nachname") == "Muster" and profile.get("telefon") == "079 123 45 67",
          f"the profile is filled from the CV ({profile})")
    check(profile.get("nationalitaet") == "Italien", f"\"it\" is stored as \"Italien\" ({profile.get('nationalitaet')})")
    check(stored(page, "merovant_cv") == CV_TEXT, f"the pasted CV becomes the workspace's CV text ({stored(page, 'merovant_cv')!r})")

    seen = stand_in.seen()
    check(len(seen) == 1, f"one request for the profile ({len(seen)})")
    if seen:
        request = seen[0]
        check_relay_request(request, "profile")
        body = request["body"]
        check(list(body) == ["model", "max_tokens", "system", "messages", "tools", "tool_choice"],
              f"the body keys come in order ({list(body)})")
        check(body["max_tokens"] == 1000, f"the profile call asks for 1000 tokens ({body['max_tokens']})")
        check(body["model"] == "claude-sonnet-4-6", f"the profile call uses the model setting ({body['model']})")
        tool = body["tools"][0]
        check(tool["name"] == "profil" and body["tool_choice"] == {"type": "tool", "name": "profil"},
              "the tool \"profil\" is forced")
        check(strict(tool["input_schema"]) and len(tool["input_schema"]["properties"]) == 12,
              "the profile schema is strict with twelve fields")
        check(body["messages"] == [{"role": "user", "content": "LEBENSLAUF:\n" + CV_TEXT}], "the prompt carries the CV")
        check(body["system"].startswith("Du liest einen Lebenslauf und extrahierst NUR die persönlichen Stammdaten"),
              "the profile system prompt is sent")
    check(counter(page) == "0", f"the profile call is not counted ({counter(page)})")

    click(page, "//button[normalize-space(.)='Foto später']")
    wait_for(lambda: page.run("return document.querySelector('[role=dialog][data-step]')?.dataset.step") not in ("foto", None), 30)
    click(page, "//button[normalize-space(.)='später ausfüllen']")
    check(bool(wait_for(lambda: stored(page, "merovant_onboarded") == "1", 30)), "the onboarding finishes")


def clean_up(desktop, page, stand_in):
    source = desktop.work / "zeugnis-roh.txt"
    source.write_text(RAW_CERTIFICATE, encoding="utf-8")
    added = page.invoke("add_document", {"src": str(source)})
    check("ok" in added, f"the text file is stored ({added})")
    name = added.get("ok", {}).get("name", "zeugnis-roh.txt") if isinstance(added.get("ok"), dict) else "zeugnis-roh.txt"
    reload(page)
    page.run("document.querySelector('[data-view=profil]').click()")
    row = f"//div[@data-document={literal(name)}]"
    check(bool(wait_for(lambda: page.run("return !!document.querySelector(`[data-document=\"${arguments[0]}\"]`)", name), 30)),
          "the stored document is listed")

    clean = {"sinnvoll": True, "qualitaet": "Gut lesbar und vollständig.", "art": "arbeitszeugnis",
             "klartext": CLEAN_CERTIFICATE, "warnung": ""}
    stand_in.script(
        (400, json.dumps({"type": "error", "error": {"type": "invalid_request_error", "message": "tools are not supported"}})),
        (200, text_answer("Hier die Aufbereitung:\n```json\n" + json.dumps(clean, ensure_ascii=False) + "\n```",
                          {"input_tokens": 1200, "output_tokens": 800})),
    )
    click(page, button("✨ Aufbereiten", row))
    check(bool(wait_for(lambda: page.run("return !!document.querySelector('textarea[aria-label=\"Aufbereiteter Text\"]')"), 60)),
          "the clean text is shown for review")
    shown = page.run("return document.querySelector('textarea[aria-label=\"Aufbereiteter Text\"]')?.value")
    check(shown == CLEAN_CERTIFICATE, "the review shows the clean text")
    check(wait_for_text(page, "Erkannt als: Arbeitszeugnis", 30), "the review names the kind")
    page.screenshot("documents-clean-up-review")

    seen = stand_in.seen()
    check(len(seen) == 2, f"two requests for the clean-up ({len(seen)})")
    if len(seen) == 2:
        first, second = seen[0]["body"], seen[1]["body"]
        check_relay_request(seen[1], "clean-up")
        check("tools" in first and first["tools"][0]["name"] == "dokument", "the first request forces the tool \"dokument\"")
        check(list(second) == ["model", "max_tokens", "system", "messages"], f"the second request has no tools ({list(second)})")
        check(first["model"] == second["model"] == "claude-haiku-4-5", "the clean-up runs on claude-haiku-4-5")
        check(first["max_tokens"] == second["max_tokens"] == 8000, "the clean-up asks for 8000 tokens")
        check(second["messages"][0]["content"] ==
              "Hier ist der eingelesene Text eines Dokuments:\n\n" + RAW_CERTIFICATE + "\n\nBereite ihn nach den Regeln auf.",
              "the prompt carries the stored text")

    click(page, button("✓ Übernehmen & speichern", row))
    check(wait_for_text(page, "✓ Aufbereiteter Text gespeichert — Kestrune nutzt ab jetzt die saubere Version."),
          "the clean text is saved")
    text = page.invoke("document_text", {"name": name})
    check(text.get("ok") == CLEAN_CERTIFICATE, f"document_text gives the clean text ({text})")
    check(counter(page) == "1", f"the clean-up is counted once ({counter(page)})")
    cost = float(stored(page, "merovant_ki_cost") or "0")
    check(abs(cost - 0.0052) < 1e-9, f"the clean-up is priced as claude-haiku-4-5 ({cost})")


def estimate_ready(page):
    return page.run("return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'KI-Schätzung'"
                    " && !b.disabled)")


def salary(page, stand_in):
    page.run("document.querySelector('[data-view=lohn]').click()")
    check(wait_for_text(page, "Lohn-Check (Schweiz)", 30), "the salary screen opens")
    type_into(page, "//input[@id='salary-occupation']", "Chauffeur Kat. CE")
    estimate = button("KI-Schätzung")

    stand_in.script((401, json.dumps({"type": "error", "error": {"type": "authentication_error", "message": "invalid token"}})))
    click(page, estimate)
    check(wait_for_text(page, "Lohn-Schätzung fehlgeschlagen: HTTP 401: invalid token (Schlüssel ungültig?)"),
          "401 ends with the key hint")
    check(len(stand_in.seen()) == 1, f"after a single request ({len(stand_in.seen())})")
    if stand_in.seen():
        body = stand_in.seen()[0]["body"]
        check(list(body) == ["model", "max_tokens", "system", "messages"] and body["max_tokens"] == 900,
              "the estimate is a plain call with 900 tokens")
        check(body["messages"][0]["content"].startswith(
            "Beruf/Funktion: Chauffeur Kat. CE\nRegion/Kanton: Schweiz allgemein\nBerufserfahrung: unbekannt Jahre.\n"),
            "the prompt fills the empty fields")

    stand_in.script((403, json.dumps({"type": "error", "error": {"type": "permission_error", "message": "forbidden"}})))
    # The button rests a moment after each answer; a press meanwhile does nothing.
    check(bool(wait_for(lambda: estimate_ready(page), 30)), "the button takes a press again")
    click(page, estimate)
    check(wait_for_text(page, "Lohn-Schätzung fehlgeschlagen: HTTP 403: forbidden"), "403 fails")
    check("(Schlüssel ungültig?)" not in body_text(page), "403 carries no key hint")
    check(len(stand_in.seen()) == 1, "after a single request")

    stand_in.script((200, text_answer(SALARY_TEXT, {"input_tokens": 300, "output_tokens": 120})))
    check(bool(wait_for(lambda: estimate_ready(page), 30)), "the button takes a press again")
    click(page, estimate)
    shown = wait_for(lambda: page.run("return document.querySelector('.salary .result')?.innerText"), 30)
    check(shown == SALARY_TEXT, f"the estimate is shown with its line breaks ({shown!r})")
    check(counter(page) == "1", "the estimate is not counted")
    for width, height in ((800, 600), (1280, 900)):
        resize(page, width, height)
        page.run("window.scrollTo(0, 0)")
        painted(page)
        page.screenshot(f"salary-{width}x{height}-top")
        page.run("document.querySelector('.salary .result').scrollIntoView({block: 'end'})")
        painted(page)
        page.screenshot(f"salary-{width}x{height}-result")


def test(desktop: Desktop):
    stand_in = AiStandIn()
    try:
        page = desktop.start()
        stored_token = page.invoke("plugin:secrets|store", {"key": "merovant_ki_token", "value": TOKEN})
        check("ok" in stored_token, f"the token goes to the shell's secret store ({stored_token})")
        page.run("localStorage.clear(); localStorage.setItem('merovant_ki_endpoint', arguments[0]);", stand_in.endpoint)
        reload(page)
        check(bool(wait_for(lambda: page.run("return !!document.querySelector('[data-step=name]')"), 30)),
              "the onboarding greets a new user")
        onboarding(page, stand_in)
        clean_up(desktop, page, stand_in)
        salary(page, stand_in)
    finally:
        stand_in.stop()


if __name__ == "__main__":
    run(test)
