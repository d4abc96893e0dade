#!/usr/bin/python3
"""A species whose names and notes hold markup is shown as that text and nothing of it runs.

Opens the published site's page of the species in headless Chromium, then the search with the
species in the list, and checks that the names appear exactly as stored, that no dialog opened,
that no element the markup would make is in the page, that no script but the site's own is there,
and that the browser logged no error.
"""

import argparse
import sys
import urllib.parse

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from web_agreement import Page, browser_problems, open_browser


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--species", type=int, required=True)
    parser.add_argument("--latin", required=True)
    parser.add_argument("--common", required=True)
    options = parser.parse_args()
    base = "file://" + urllib.parse.quote(options.site) + "/"
    driver = open_browser(360, 800)
    problems = []
    try:
        page = Page(driver, [])
        page.open(base + "index.html#species=%d" % options.species)
        WebDriverWait(driver, 10).until(
            lambda d: d.find_element(By.ID, "species-view").get_attribute("data-species")
            == str(options.species))
        heading = page.by_id("species-name").text
        if heading != options.latin + " " + options.common.strip():
            problems.append("the heading reads %r" % heading)
        emphasis = driver.execute_script(
            "return Array.from(document.querySelectorAll('#notes strong, #notes em'),"
            " e => e.tagName + ':' + e.textContent);")
        if emphasis != ["STRONG:<b>firm</b>", "EM:<i>slanted</i>"]:
            problems.append("the notes' emphasis reads %s" % emphasis)
        notes = page.by_id("notes").text
        if "<script>alert(5)</script>" not in notes or "<img src=x onerror=alert(4)>" not in notes:
            problems.append("the notes read %r" % notes)
        page.by_id("species-back").click()
        row = driver.find_element(By.CSS_SELECTOR, '#species-list [data-id="%d"]' % options.species)
        if options.latin not in row.text:
            problems.append("the list shows %r" % row.text)
        made = driver.execute_script(
            "return document.querySelectorAll('main img:not([src^=\"pictures/\"]):not(#enlarged-picture), main svg[onload],"
            " [onerror], [onload], main script').length;")
        if made:
            problems.append("%d elements made from the markup are in the page" % made)
        scripts = driver.execute_script(
            "return Array.from(document.scripts, s => s.getAttribute('src'));")
        allowed = {"vellora-key.js", "data/key.js", "data/species/%d.js" % options.species}
        if not set(scripts) <= allowed:
            problems.append("scripts in the page: %s" % scripts)
        try:
            problems.append("a dialog opened: %r" % driver.switch_to.alert.text)
        except NoAlertPresentException:
            pass
        problems += browser_problems(driver, base)
    finally:
        driver.quit()
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
