#!/usr/bin/python3
"""Times the published web key in headless Chromium, run by hand (never by the tests).

For the sample data: the size of the site, the first usable page opened from the folder (the
page's "vellora-key-ready" mark, from the start of navigation) and each click on a state drawing
until the list, its count and the features best looked at next are drawn, and until the next
frame. Then the same data made by the real services for the synthetic species (bench_webkey
--write-key) over a copy of the site: its size per species and feature, its load and clicks.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "webkey"))
from web_agreement import Page, open_browser  # noqa: E402

CLICKS = """
const done = arguments[arguments.length - 1];
const buttons = Array.from(document.querySelectorAll('#feature-pages button[data-code]'));
const times = [];
const frames = [];
let i = 0;
function next() {
  if (i >= arguments[0] || i >= 40) { done([times, frames]); return; }
  const b = buttons[(i * 7) % buttons.length];
  ++i;
  const t0 = performance.now();
  b.click();
  times.push(performance.now() - t0);
  requestAnimationFrame(() => { frames.push(performance.now() - t0); setTimeout(next, 0); });
}
next();
"""


def size_of(folder):
    return sum(os.path.getsize(os.path.join(root, name))
               for root, _, names in os.walk(folder) for name in names)


def first_usable(driver, url, runs):
    times = []
    for _ in range(runs):
        driver.get("about:blank")
        Page(driver, []).open(url)
        times.append(driver.execute_script(
            "return performance.getEntriesByName('vellora-key-ready')[0].startTime;"))
    return times


def clicks(driver):
    return driver.execute_async_script(CLICKS)


def report(name, values):
    print("  %-32s median %8.2f ms  (min %.2f, max %.2f, %d runs)" %
          (name, statistics.median(values), min(values), max(values), len(values)))


def measure(title, site, driver, runs, count):
    url = "file://" + urllib.parse.quote(site) + "/index.html"
    key = os.path.getsize(os.path.join(site, "data", "key.js"))
    print("%s: site %.2f MB, key data %.2f MB (%.1f bytes per species and feature)" %
          (title, size_of(site) / 1e6, key / 1e6, key / count / 11))
    report("first usable page (file://)", first_usable(driver, url, runs))
    rows = driver.execute_script("return document.querySelectorAll('#species-list .row').length;")
    print("  rows drawn of the %d species in play: %d" % (count, rows))
    sync, framed = clicks(driver)
    report("click -> list drawn", sync)
    report("click -> next frame", framed)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--bench", required=True, help="bench_webkey")
    parser.add_argument("--count", type=int, default=65535)
    parser.add_argument("--runs", type=int, default=7)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        site = os.path.join(scratch, "site")
        subprocess.run([options.tool, "export-web", site], check=True, capture_output=True)
        species = len(os.listdir(os.path.join(site, "data", "species")))
        driver = open_browser(1280, 900)
        try:
            measure("Sample data, %d species" % species, site, driver, options.runs, species)
            big = os.path.join(scratch, "big")
            shutil.copytree(site, big)
            subprocess.run([options.bench, "--write-key", big, str(options.count)], check=True)
            measure("Synthetic data, %d species" % options.count, big, driver, options.runs,
                    options.count)
        finally:
            driver.quit()


if __name__ == "__main__":
    main()
