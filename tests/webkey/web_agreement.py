#!/usr/bin/python3
"""The published web key answers as vellora-key does.

The site is published by the real tool, opened in headless Chromium (Debian's chromium and
chromedriver through selenium) from its folder and from a local web server, and searched as a
user searches: clicking the drawings, typing the measurements, picking the place on the map with
the keyboard. After every search the species in play (with their mismatches), the order of the
features best looked at next and the reasons against a species are set beside the answers of
vellora-key --json for the same criteria. The browser's log must hold no error, and the browser
must ask for nothing outside the site. Back must bring the previous search back.
"""

import argparse
import contextlib
import functools
import http.server
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import threading
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait


class Failure(Exception):
    pass


def run_tool(tool, args, data_dir=None):
    command = [tool] + (["--data", data_dir] if data_dir else []) + args
    done = subprocess.run(command, capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise Failure("%s failed (%d): %s" % (" ".join(command), done.returncode, done.stderr))
    return done.stdout


def tool_json(tool, args, data_dir=None):
    return json.loads(run_tool(tool, ["--json"] + args, data_dir))


def open_browser(width=1280, height=900):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-extensions",
                     "--window-size=%d,%d" % (width, height)):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # A window is never narrower than about 500 pixels; a phone's width is emulated.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
    return driver


@contextlib.contextmanager
def web_server(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Page:
    """The key's page in the browser, driven through what a user sees and does."""

    def __init__(self, driver, features):
        self.d = driver
        self.features = features

    def open(self, url):
        self.d.get(url)
        WebDriverWait(self.d, 20).until(
            lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("data-ready") == "true")

    def by_id(self, name):
        return self.d.find_element(By.ID, name)

    def set_search(self, case):
        self.d.find_element(By.ID, "nav-search").click()
        self.by_id("clear-all").click()
        self.by_id("fuzzy" if case["fuzzy"] else "exact").click()
        Select(self.by_id("tolerance")).select_by_value(str(case["tolerance"]))
        for option, value in case["states"].items():
            self.by_id("tab-" + option).click()
            button = self.d.find_element(
                By.CSS_SELECTOR, '#page-%s button[data-code="%d"]' % (option, value))
            if case["keys"]:
                button.send_keys(Keys.SPACE)
            else:
                button.click()
        for option, value in case["measures"].items():
            self.by_id("tab-" + option).click()
            box = self.by_id("in-" + option)
            box.send_keys(str(value))
        if case["location"]:
            option, code = case["location"]
            self.by_id("tab-location").click()
            self.by_id("map-" + option).click()
            place = self.d.find_element(
                By.CSS_SELECTOR, '#location-map-%s [data-code="%d"]' % (option, code))
            place.send_keys(Keys.ENTER)

    def in_play(self):
        rows = self.d.execute_script(
            "return Array.from(document.querySelectorAll('#species-list .row'), r => "
            "[Number(r.dataset.id), Number((r.querySelector('[data-mismatches]') || "
            "{dataset: {mismatches: 0}}).dataset.mismatches)]);")
        return [tuple(row) for row in rows]

    def count_text(self):
        return self.by_id("count").text

    def best(self):
        return self.d.execute_script(
            "return Array.from(document.querySelectorAll('#best li'), li => "
            "[li.dataset.option, Number(li.dataset.expected)]);")

    def open_excluded(self):
        box = self.by_id("excluded-box")
        if not box.get_attribute("open"):
            self.by_id("excluded-summary").click()

    def why(self, species_id, excluded):
        if excluded:
            self.open_excluded()
        box = "excluded-list" if excluded else "species-list"
        link = self.d.find_element(By.CSS_SELECTOR, '#%s [data-id="%d"] a' % (box, species_id))
        link.send_keys(Keys.ENTER)
        WebDriverWait(self.d, 10).until(
            lambda d: d.find_element(By.ID, "species-view").get_attribute("data-species")
            == str(species_id))
        if self.by_id("search-view").is_displayed() or not self.by_id("species-name").is_displayed():
            raise Failure("the species page of %d is not shown alone" % species_id)
        in_play = self.by_id("why-summary").get_attribute("data-in-play") == "true"
        reasons = self.d.execute_script(
            "return Array.from(document.querySelectorAll('#why li'), li => "
            "[li.dataset.feature, li.dataset.name, li.dataset.text]);")
        return in_play, [tuple(r) for r in reasons]


def random_case(rng, features, maxima):
    case = {"fuzzy": rng.random() < 0.35, "tolerance": rng.choice([0, 0, 1, 2]),
            "states": {}, "measures": {}, "location": None, "keys": rng.random() < 0.3}
    for feature in features:
        if feature["feature"] in ("state", "region"):
            continue
        if feature.get("unit"):
            if rng.random() < 0.2:
                edge = rng.choice(maxima[feature["feature"]]) + rng.choice([-1, 0, 1])
                case["measures"][feature["feature"]] = max(1, edge)
        elif rng.random() < 0.22:
            case["states"][feature["feature"]] = rng.choice(feature["states"])["code"]
    if rng.random() < 0.45:
        option = rng.choice(["state", "region"])
        case["location"] = (option, rng.choice(features_by(features)[option]["states"])["code"])
    return case


def features_by(features):
    return {f["feature"]: f for f in features}


def tool_args(case):
    args = ["--%s=%d" % (option, value) for option, value in case["states"].items()]
    args += ["--%s=%d" % (option, value) for option, value in case["measures"].items()]
    if case["location"]:
        args.append("--%s=%d" % case["location"])
    if case["fuzzy"]:
        args.append("--fuzzy")
    args.append("--tolerance=%d" % case["tolerance"])
    return args


def check(condition, case, what):
    if not condition:
        raise Failure("%s\n  for %s" % (what, " ".join(tool_args(case))))


def compare_case(page, tool, case, rng, data_dir):
    args = tool_args(case)
    page.set_search(case)
    expected = tool_json(tool, ["match"] + args, data_dir)
    wanted = [(s["id"], s["mismatches"]) for s in expected["species"]]
    shown = page.in_play()
    check(shown == wanted, case, "the species in play differ: page %s, tool %s" % (shown, wanted))
    check(page.count_text().startswith("%d species in play" % expected["count"]), case,
          "the count reads %r for %d" % (page.count_text(), expected["count"]))

    ranked = tool_json(tool, ["best"] + args, data_dir)["features"]
    best = page.best()
    check([b[0] for b in best] == [r["feature"] for r in ranked], case,
          "the best next order differs: page %s, tool %s" % (best, ranked))
    for (option, value), r in zip(best, ranked):
        check(math.isclose(value, r["expected"], rel_tol=1e-12), case,
              "%s: page expects %r species to remain, tool %r" % (option, value, r["expected"]))

    # The reasons of one excluded species, or of one in play when none is excluded.
    in_play_ids = {s for s, _ in wanted}
    before_url = page.d.current_url
    page.open_excluded()
    excluded = [int(r.get_attribute("data-id"))
                for r in page.d.find_elements(By.CSS_SELECTOR, "#excluded-list .row")]
    chosen = rng.choice(excluded) if excluded else rng.choice(sorted(in_play_ids))
    in_play, reasons = page.why(chosen, bool(excluded))
    told = tool_json(tool, ["why", str(chosen)] + args, data_dir)
    wanted_reasons = [(f["feature"], f["name"], f["text"]) for f in told["failed"]]
    check(in_play == told["inPlay"], case, "species %d: in play %s, tool %s" %
          (chosen, in_play, told["inPlay"]))
    check(reasons == wanted_reasons, case, "species %d: reasons %s, tool %s" %
          (chosen, reasons, wanted_reasons))

    # Back returns to the search as it was.
    page.d.back()
    WebDriverWait(page.d, 10).until(lambda d: not d.find_element(By.ID, "search-view")
                                    .get_attribute("hidden"))
    check(page.d.current_url == before_url, case, "Back went to %s, not %s" %
          (page.d.current_url, before_url))
    check(page.in_play() == wanted, case, "Back did not restore the species in play")


def browser_problems(driver, allowed_prefix):
    """Errors in the console, and requests for anything outside the site."""
    problems = []
    for entry in driver.get_log("browser"):
        if entry["level"] in ("SEVERE", "WARNING"):
            problems.append("console: %s" % entry["message"])
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] != "Network.requestWillBeSent":
            continue
        url = message["params"]["request"]["url"]
        if not url.startswith(allowed_prefix):
            problems.append("request outside the site: %s" % url)
    return problems


def phone_problems(base):
    """At a phone's 360 pixels with the text at 200 %, no page is wider than the screen, the page
    names its language, and every picture says what it shows."""
    problems = []
    driver = open_browser(360, 800)
    try:
        page = Page(driver, [])
        for view in ("page=location", "medulla=1&species=38", "view=key"):
            page.open(base + "index.html#" + view)
            driver.execute_script("document.documentElement.style.fontSize = '200%';")
            wide, screen = driver.execute_script(
                "return [document.documentElement.scrollWidth, "
                "document.documentElement.clientWidth];")
            if wide > screen:
                problems.append("%s is %d pixels wide on a screen of %d" % (view, wide, screen))
            unnamed = driver.execute_script(
                "return Array.from(document.querySelectorAll('img'), i => i.getAttribute('alt'))"
                ".filter(a => a === null).length;")
            if unnamed:
                problems.append("%s: %d pictures without a text" % (view, unnamed))
        if driver.execute_script("return document.documentElement.lang;") != "en":
            problems.append("the page does not name its language")
    finally:
        driver.quit()
    return problems


def recorded_maxima(site):
    """The recorded maxima of each measurement, read from the published data, so that the values
    typed fall on and beside the edges where species drop out."""
    with open(os.path.join(site, "data", "key.js"), encoding="utf-8") as data:
        text = data.read()
    key = json.loads(text[text.index("(") + 1:text.rindex(")")])
    return {name: sorted(set(key["species"][name])) for name in ("diameter", "length")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--data")
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--served", type=int, default=40,
                        help="how many of the cases run over HTTP rather than from the folder")
    parser.add_argument("--seed", type=int, default=int.from_bytes(os.urandom(4), "little"))
    options = parser.parse_args()
    rng = random.Random(options.seed)
    print("seed %d" % options.seed)

    features = tool_json(options.tool, ["features"], options.data)["features"]
    with tempfile.TemporaryDirectory() as scratch:
        site = os.path.join(scratch, "site")
        run_tool(options.tool, ["export-web", site], options.data)
        maxima = recorded_maxima(site)
        driver = open_browser()
        failures = []
        try:
            page = Page(driver, features)
            from_folder = "file://" + urllib.parse.quote(site) + "/"
            places = [(from_folder, options.cases - options.served)]
            with web_server(site) as served:
                places.append((served, options.served))
                for base, count in places:
                    page.open(base + "index.html")
                    for number in range(count):
                        case = random_case(rng, features, maxima)
                        try:
                            compare_case(page, options.tool, case, rng, options.data)
                        except Failure as failure:
                            failures.append(str(failure))
                            print("FAIL:", failure, flush=True)
                    failures += browser_problems(driver, base)
        finally:
            driver.quit()
        failures += phone_problems("file://" + urllib.parse.quote(site) + "/")
    for failure in failures[:20]:
        print("FAIL:", failure)
    print("%d cases, %d failures" % (options.cases, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
