// headless platform (in progress)
